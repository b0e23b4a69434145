#include "PDocsWriter.h"

#include <map>
#include <string>
#include <vector>

#include "PApp.h"
#include "PHelpPages.h"
#include "PObjectDefinition.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SStringArray.h"

namespace {

SString WithoutBackslash(const char* folder)
{
    SString text(folder ? folder : "");
    while (!text.IsEmpty() && text.Right(1) == "\\")
        text = text.Left(text.GetLength() - 1);
    return text;
}

// The classes the index lists: the built-in and global ones, without the
// two pseudo classes that no program declares a value of.
bool IsDocumented(const PObjectDefinition* cls)
{
    int origin = cls->GetOrigin();
    return (origin == ORIGIN_GLOBAL || origin == ORIGIN_BUILTIN) && !cls->IsPointer() && !cls->IsVoid();
}

// Visits the documented classes in name order, and the members of each the
// way its page lists them; stops at the first false.
template <typename ClassVisit, typename MemberVisit>
bool VisitPages(PApp* app, ClassVisit onClass, MemberVisit onMember)
{
    SString previous("");
    for (int n = 0; n < app->GetDefinitionCount(); ++n) {
        PObjectDefinition* cls = app->GetNextClassByName(TextOf(previous));
        if (!cls)
            return true;
        previous = cls->GetName();
        if (!IsDocumented(cls))
            continue;
        if (!onClass(cls))
            return false;
        for (int kind = ROW_FUNCTION; kind <= ROW_MESSAGE; ++kind) {
            SString member("");
            for (int row; (row = cls->GetNextFunctionByName(TextOf(member), kind)) >= 0;) {
                member = cls->GetFunctionName(row);
                if (!onMember(cls, row))
                    return false;
            }
        }
    }
    return true;
}

std::string Lowered(const SString& text)
{
    std::string lowered(TextOf(text));
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lowered;
}

// The support files: the index's name, its resource and, for the three
// member-kind pictures, the 16 x 16 picture they are drawn from while the
// IDE carries none of its own.
struct SupportFile {
    const char* name;
    int id;
    int fromPicture;
};
const SupportFile kSupportFiles[] = {
    {"help.js", 131, 0},    {"icon.gif", 132, 0},    {"icon2.gif", 133, 0},
    {"icon3.gif", 134, 243}, {"icon4.gif", 135, 245}, {"icon5.gif", 136, 241},
};

// The class and member pages use these beside the index's own rules.
const char kPageStyles[] =
    "\r\n/* The class and member pages. */\r\n"
    "body.classPage, body.functionPage { margin: 0; font-family: Tahoma, Verdana, sans-serif; font-size: 10pt; "
    "color: #000000; background: #FFFFFF; }\r\n"
    "div.navigator { font-size: 8pt; margin-bottom: 4px; }\r\n"
    "div.navigator a { color: #203060; }\r\n"
    "body.classPage div.content h2, body.functionPage div.content h2 { display: block; margin: 10px 0 4px 0; }\r\n"
    "div.indent { margin: 2px 0 2px 24px; }\r\n"
    "div.code { font-family: \"Courier New\", monospace; font-size: 9pt; }\r\n"
    "a.member { text-decoration: none; }\r\n"
    "div.cleaner { clear: both; height: 1px; }\r\n";

}  // namespace

PDocsWriter::PDocsWriter(HINSTANCE resources) : m_resources(resources) {}

bool PDocsWriter::ListPages(PApp* app, SStringArray* names, SString* error)
{
    if (!app)
        return false;
    std::map<std::string, SString> seen;
    bool clash = false;
    auto add = [&](const SString& name) {
        auto found = seen.find(Lowered(name));
        if (found == seen.end()) {
            seen[Lowered(name)] = name;
            names->Add(TextOf(name));
            return true;
        }
        // A member whose name two rows share (a method and an event) has
        // one page; a name that differs only in case would overwrite it.
        if (found->second == name)
            return true;
        clash = true;
        *error = SString("Two help pages differ only in case: ") + TextOf(found->second) + " and " + TextOf(name);
        return false;
    };
    names->Add("index.htm");
    seen["index.htm"] = SString("index.htm");
    VisitPages(
        app, [&](PObjectDefinition* cls) { return add(HelpClassPageName(cls)); },
        [&](PObjectDefinition* cls, int row) { return add(HelpMemberPageName(cls, row)); });
    return !clash;
}

bool PDocsWriter::Write(PApp* app, const char* folder, SString* error)
{
    SString target = WithoutBackslash(folder);
    if (!app || target.IsEmpty()) {
        *error = "No documentation folder was given.";
        return false;
    }
    SString fresh = target + ".new";
    SString old = target + ".old";
    SDisk disk;
    disk.DeleteFolder(TextOf(fresh), true);
    if (!disk.CreateFolder(TextOf(fresh), true)) {
        *error = SString("The folder ") + TextOf(fresh) + " could not be made.";
        return false;
    }
    if (!WritePages(app, fresh + "\\", error) || !WriteSupportFiles(fresh + "\\", error)) {
        disk.DeleteFolder(TextOf(fresh), true);
        return false;
    }
    disk.DeleteFolder(TextOf(old), true);
    bool hadOld = disk.IsFolder(TextOf(target));
    if (hadOld && !disk.RenameFolder(TextOf(target), TextOf(old))) {
        *error = SString("The folder ") + TextOf(target) + " could not be replaced.";
        disk.DeleteFolder(TextOf(fresh), true);
        return false;
    }
    if (!disk.RenameFolder(TextOf(fresh), TextOf(target))) {
        *error = SString("The folder ") + TextOf(fresh) + " could not take the place of " + TextOf(target) + ".";
        if (hadOld)
            disk.RenameFolder(TextOf(old), TextOf(target));
        return false;
    }
    disk.DeleteFolder(TextOf(old), true);
    return true;
}

bool PDocsWriter::WritePages(PApp* app, const SString& folder, SString* error)
{
    SStringArray names;
    if (!ListPages(app, &names, error))
        return false;
    SFileMem index;
    index.New(0);
    if (!app->WriteHtmlReference(&index, false)) {
        *error = "The class reference could not be written.";
        return false;
    }
    if (!Save(folder + "index.htm", &index, error))
        return false;
    std::map<std::string, bool> written;
    auto once = [&](const SString& name) {
        if (written.count(TextOf(name)))
            return false;
        written[TextOf(name)] = true;
        return true;
    };
    return VisitPages(
        app,
        [&](PObjectDefinition* cls) {
            return SaveText(folder + HelpClassPageName(cls), HelpClassPage(cls), error);
        },
        [&](PObjectDefinition* cls, int row) {
            SString name = HelpMemberPageName(cls, row);
            return !once(name) || SaveText(folder + name, HelpDocsMemberPage(cls, row), error);
        });
}

bool PDocsWriter::WriteSupportFiles(const SString& folder, SString* error)
{
    SFileMem css;
    if (!css.LoadResource("BINARY", 130, m_resources)) {
        *error = "The IDE program holds no style sheet (BINARY 130).";
        return false;
    }
    css.SeekEnd();
    css.Write(kPageStyles);
    if (!Save(folder + "help.css", &css, error))
        return false;
    for (const SupportFile& file : kSupportFiles) {
        SFileMem bytes;
        if (!LoadPicture(file.id, file.fromPicture, &bytes)) {
            *error = SString().Format("The IDE program holds no %s (BINARY %d).", file.name, file.id);
            return false;
        }
        if (!Save(folder + file.name, &bytes, error))
            return false;
    }
    return true;
}

namespace {

// A GIF of 32 x 16 pixels with a clear background: colour 0 is the clear
// one. Codes are written uncompressed at 9 bits, the table emptied before it
// would grow a bit, which every reader takes.
class GifWriter {
public:
    void Byte(unsigned value) { m_bytes.push_back(uint8_t(value)); }
    void Word(unsigned value)
    {
        Byte(value & 0xFF);
        Byte(value >> 8);
    }
    void Code(unsigned code)
    {
        m_bits |= code << m_bitCount;
        m_bitCount += 9;
        while (m_bitCount >= 8) {
            m_data.push_back(uint8_t(m_bits & 0xFF));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }
    void EndData()
    {
        if (m_bitCount > 0)
            m_data.push_back(uint8_t(m_bits & 0xFF));
        for (size_t at = 0; at < m_data.size(); at += 255) {
            size_t length = m_data.size() - at < 255 ? m_data.size() - at : 255;
            Byte(unsigned(length));
            m_bytes.insert(m_bytes.end(), m_data.begin() + at, m_data.begin() + at + length);
        }
        Byte(0);
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes, m_data;
    unsigned m_bits = 0;
    int m_bitCount = 0;
};

// pixels: RGB, or kClear. False beyond 255 colours besides the clear one.
const uint32_t kClear = 0xFFFFFFFFu;
bool EncodeGif(int width, int height, const std::vector<uint32_t>& pixels, std::vector<uint8_t>* out)
{
    std::vector<uint32_t> palette = {0xFFFFFF};
    std::vector<uint8_t> indexes;
    for (uint32_t pixel : pixels) {
        if (pixel == kClear) {
            indexes.push_back(0);
            continue;
        }
        size_t i = 1;
        while (i < palette.size() && palette[i] != pixel)
            ++i;
        if (i == palette.size())
            palette.push_back(pixel);
        if (palette.size() > 256)
            return false;
        indexes.push_back(uint8_t(i));
    }
    palette.resize(256, 0);
    GifWriter gif;
    for (char c : std::string("GIF89a"))
        gif.Byte(uint8_t(c));
    gif.Word(unsigned(width));
    gif.Word(unsigned(height));
    gif.Byte(0xF7);  // a global table of 256 colours
    gif.Byte(0);
    gif.Byte(0);
    for (uint32_t color : palette) {
        gif.Byte(color >> 16 & 0xFF);
        gif.Byte(color >> 8 & 0xFF);
        gif.Byte(color & 0xFF);
    }
    const unsigned control[] = {0x21, 0xF9, 4, 1, 0, 0, 0, 0};  // colour 0 is clear
    for (unsigned b : control)
        gif.Byte(b);
    gif.Byte(0x2C);
    gif.Word(0);
    gif.Word(0);
    gif.Word(unsigned(width));
    gif.Word(unsigned(height));
    gif.Byte(0);
    gif.Byte(8);
    const unsigned clearCode = 256, endCode = 257;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 128 == 0)
            gif.Code(clearCode);
        gif.Code(indexes[i]);
    }
    gif.Code(endCode);
    gif.EndData();
    gif.Byte(0x3B);
    *out = gif.Bytes();
    return true;
}

// Colours are narrowed until they fit a GIF's table.
std::vector<uint32_t> Narrowed(const std::vector<uint32_t>& pixels, uint32_t mask)
{
    std::vector<uint32_t> narrowed;
    for (uint32_t pixel : pixels)
        narrowed.push_back(pixel == kClear ? kClear : pixel & mask);
    return narrowed;
}

}  // namespace

// A member-kind picture the IDE does not carry yet is the 16 x 16 picture
// of that kind at the left of a 32 x 16 one; half-clear pixels are laid on
// the page's white.
bool PDocsWriter::LoadPicture(int id, int fromPicture, SFileMem* bytes)
{
    if (bytes->LoadResource("BINARY", id, m_resources))
        return true;
    SImage picture;
    if (!fromPicture || !picture.LoadResource("BINARY", fromPicture, m_resources))
        return false;
    const int width = 32, height = 16;
    std::vector<uint32_t> pixels(size_t(width) * height, kClear);
    for (int y = 0; y < height && y < picture.GetHeight(); ++y) {
        for (int x = 0; x < 16 && x < picture.GetWidth(); ++x) {
            Gdiplus::ARGB color = 0;
            unsigned alpha = picture.GetPixel(x, y, &color) ? color >> 24 : 0;
            if (alpha < 128)
                continue;
            auto blend = [alpha](unsigned channel) { return (channel * alpha + 255u * (255u - alpha)) / 255u; };
            pixels[size_t(y) * width + x] =
                blend(color >> 16 & 0xFF) << 16 | blend(color >> 8 & 0xFF) << 8 | blend(color & 0xFF);
        }
    }
    std::vector<uint8_t> gif;
    const uint32_t masks[] = {0xFFFFFF, 0xFEFEFE, 0xFCFCFC, 0xF8F8F8, 0xF0F0F0};
    for (uint32_t mask : masks) {
        if (!EncodeGif(width, height, Narrowed(pixels, mask), &gif))
            continue;
        bytes->New(0);
        return bytes->Write(reinterpret_cast<const char*>(gif.data()), int(gif.size())) == int(gif.size());
    }
    return false;
}

// The pages go into a folder of their own that takes the old one's place
// only once complete, so a file needs no safe save of its own (thousands of
// them would each wait for the disk).
bool PDocsWriter::Save(const SString& path, SFileMem* bytes, SString* error)
{
    SFilePath file;
    int size = bytes->GetSize();
    bool written = file.Open(TextOf(path), true, true, false, false) &&
                   (size == 0 || file.WriteBytes(bytes->GetData(), size) == size);
    if (written && file.Flush() && file.Close())
        return true;
    *error = SString("The file ") + TextOf(path) + " could not be written.";
    return false;
}

bool PDocsWriter::SaveText(const SString& path, const SString& text, SString* error)
{
    SFileMem bytes;
    bytes.New(0);
    if (bytes.Write(TextOf(text), text.GetLength()) != text.GetLength()) {
        *error = SString("The page ") + TextOf(path) + " could not be made.";
        return false;
    }
    return Save(path, &bytes, error);
}
