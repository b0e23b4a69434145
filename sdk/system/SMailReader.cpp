/*
 * Takes a raw mail message apart and fills a message object from it. Read clears the object and
 * starts a Walker at level 1, which splits the text into header and body, reads the fields and
 * then either descends into a multipart body or handles a leaf. The first text leaf that is
 * neither named nor marked as an attachment becomes the body; named or marked ones become files.
 * Headers and bodies are views into the caller's text, which must stay alive during the walk. The
 * part count and the body flag are shared by all levels.
 */
#include "SMailReader.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MailBase64.h"
#include "MailDecoding.h"
#include "MailTexts.h"
#include "SFileMem.h"
#include "SMailMsg.h"

using namespace maildecoding;

namespace {

struct Field {
    std::string name;
    std::string value;
};

// A field value such as a content type: the value before the first ";" and
// the parameters after it, names in lower case.
struct Parameters {
    std::string value;
    std::vector<std::pair<std::string, std::string>> list;
};

struct Part {
    std::string_view head;
    std::string_view body;
    std::vector<Field> fields;
};

// The end of the line that starts at from (the index after its LF, or the
// text's end); *contentEnd is where its CR LF or LF begins.
size_t LineEnd(std::string_view text, size_t from, size_t* contentEnd)
{
    // For "abc" followed by CR LF, read from 0, the content ends at 3 and the next line starts at
    // 5.
    size_t lf = text.find('\n', from);
    if (lf == std::string_view::npos) {
        *contentEnd = text.size();
        return text.size();
    }
    *contentEnd = (lf > from && text[lf - 1] == '\r') ? lf - 1 : lf;
    return lf + 1;
}

// The header ends at the first empty line; a part without one is all header.
Part SplitPart(std::string_view text)
{
    Part part;
    size_t at = 0;
    while (at < text.size()) {
        size_t contentEnd = 0, next = LineEnd(text, at, &contentEnd);
        // The empty line belongs to neither side. A text that begins with one has an empty header.
        if (contentEnd == at) {
            part.head = text.substr(0, at);
            part.body = text.substr(next);
            return part;
        }
        at = next;
    }
    part.head = text;
    return part;
}

// Folded lines (a line that starts with a blank continues the one before)
// are joined with their line ends taken out.
void ReadFields(Part* part)
{
    std::string_view head = part->head;
    for (size_t at = 0; at < head.size();) {
        size_t contentEnd = 0, next = LineEnd(head, at, &contentEnd);
        std::string_view line = head.substr(at, contentEnd - at);
        at = next;
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (!part->fields.empty())
                part->fields.back().value += std::string(line);
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        // The value is not trimmed here, because blanks at its end matter to the subject;
        // FieldText trims for the other fields.
        part->fields.push_back({std::string(Trim(line.substr(0, colon))), std::string(line.substr(colon + 1))});
    }
}

const std::string* FindField(const Part& part, const char* name)
{
    // The first field of a name wins. The pointer leads into part and lasts only as long as its
    // fields.
    for (const Field& field : part.fields)
        if (SameName(field.name, name))
            return &field.value;
    return nullptr;
}

std::string FieldText(const Part& part, const char* name)
{
    const std::string* value = FindField(part, name);
    return value ? std::string(Trim(*value)) : std::string();
}

// A quoted string from text[*at] (at its opening quote) with its escapes
// undone; *at moves past the closing quote.
std::string ReadQuoted(std::string_view text, size_t* at)
{
    std::string out;
    size_t i = *at + 1;
    for (; i < text.size() && text[i] != '"'; ++i) {
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // string; a backslash at the very end of the text stands for itself.
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    *at = i < text.size() ? i + 1 : i;
    return out;
}

// For text/plain; name="a;b"; x=1 the value is text/plain and the list holds name with a;b and x
// with 1. Names and the leading value are lowered for comparing; parameter values keep their case,
// which a boundary needs.
Parameters ReadParameters(std::string_view text)
{
    Parameters result;
    size_t semicolon = text.find(';');
    result.value = Lower(Trim(text.substr(0, semicolon)));
    size_t at = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
    while (at < text.size()) {
        size_t equals = text.find_first_of("=;", at);
        if (equals == std::string_view::npos)
            break;
        std::string name = Lower(Trim(text.substr(at, equals - at)));
        if (text[equals] == ';') {
            at = equals + 1;
            continue;
        }
        at = equals + 1;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        std::string value;
        if (at < text.size() && text[at] == '"') {
            value = ReadQuoted(text, &at);
            // The search starts behind the closing quote, so a semicolon inside the quotes does
            // not cut the value. Text between the quote and the next semicolon is dropped.
            size_t next = text.find(';', at);
            at = next == std::string_view::npos ? text.size() : next + 1;
        } else {
            size_t next = text.find(';', at);
            size_t stop = next == std::string_view::npos ? text.size() : next;
            value = std::string(Trim(text.substr(at, stop - at)));
            at = next == std::string_view::npos ? text.size() : next + 1;
        }
        if (!name.empty())
            result.list.push_back({name, value});
    }
    return result;
}

// A parameter by name: the plain form (its encoded words decoded), else the
// extended form "name*" or its numbered sections "name*0", "name*1*", ...
std::string Parameter(const Parameters& parameters, const std::string& name, bool* found)
{
    *found = true;
    for (const auto& entry : parameters.list)
        if (entry.first == name)
            return DecodeWords(entry.second);
    for (const auto& entry : parameters.list)
        if (entry.first == name + "*")
            return ExtendedValue(entry.second);
    // The map sorts by number, so the sections may arrive in any order; of two with the same
    // number the later one stays.
    std::map<int, std::pair<std::string, bool>> sections;
    for (const auto& entry : parameters.list) {
        const std::string& key = entry.first;
        if (key.size() <= name.size() + 1 || key.compare(0, name.size() + 1, name + "*") != 0)
            continue;
        std::string number = key.substr(name.size() + 1);
        bool encoded = !number.empty() && number.back() == '*';
        if (encoded)
            number.pop_back();
        // At most three digits keep the index below 1000, far from overflow.
        if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        int index = 0;
        for (char digit : number)
            index = index * 10 + (digit - '0');
        sections[index] = {entry.second, encoded};
    }
    if (sections.empty()) {
        *found = false;
        return std::string();
    }
    // The sections join into one extended value: the charset of section 0,
    // escapes only in encoded sections.
    std::string joined;
    bool any = false;
    for (const auto& section : sections) {
        const std::string& text = section.second.first;
        any = any || section.second.second;
        if (section.second.second) {
            joined += text;
            continue;
        }
        // A plain section's % would be read as an escape in the joined value, so it is written as
        // one: with UTF-8''a%20 as encoded section 0 and 50%.txt as plain section 1, the joined
        // value is UTF-8''a%2050%25.txt.
        for (char c : text)
            joined += c == '%' ? std::string("%25") : std::string(1, c);
    }
    if (!any)
        return DecodeWords(joined);
    // A plain first section names no charset. The two apostrophes stand for an empty charset and
    // language, so that apostrophes in the text are not taken for those separators.
    if (!sections.begin()->second.second)
        joined = "''" + joined;
    return ExtendedValue(joined);
}

std::string Parameter(const Parameters& parameters, const char* name)
{
    bool found = false;
    return Parameter(parameters, name, &found);
}

// "Name <address>", "address (comment)" or a bare address.
void ReadMailbox(std::string_view text, std::string* address, std::string* name)
{
    std::string plain;
    size_t open = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            size_t at = i;
            plain += ReadQuoted(text, &at);
            // The loop's own step then lands just behind the closing quote.
            i = at - 1;
            continue;
        }
        if (text[i] == '<') {
            open = i;
            break;
        }
        plain += text[i];
    }
    if (open != std::string_view::npos) {
        size_t close = text.find('>', open);
        *address = std::string(Trim(text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                          : close - open - 1)));
        *name = DecodeWords(Trim(plain));
        return;
    }
    // Comments around a bare address are no name.
    std::string bare;
    // Counting the depth removes nested comments too: "a@b (x (y))" leaves "a@b ", which is
    // trimmed below.
    int depth = 0;
    for (char c : plain) {
        if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (depth == 0)
            bare += c;
    }
    *address = std::string(Trim(bare));
    name->clear();
}

// The mailboxes of an address list, cut at commas outside quotes, angle
// brackets and comments; a group's name ("team:") and its ";" are dropped.
std::vector<std::pair<std::string, std::string>> ReadAddressList(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> result;
    size_t start = 0;
    bool quoted = false;
    int angle = 0, paren = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A comma made up for the position behind the text closes the last item like the others.
        char c = i < text.size() ? text[i] : ',';
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == '(')
            ++paren;
        else if (c == ')' && paren > 0)
            --paren;
        bool cut = (c == ',' || c == ';') && angle == 0 && paren == 0;
        bool group = c == ':' && angle == 0 && paren == 0;
        if (!cut && !group)
            continue;
        std::string_view item = text.substr(start, (i < text.size() ? i : text.size()) - start);
        start = i + 1;
        // Moving start has already dropped the group's name: "team: a@b, C <c@d>;" gives a@b and
        // c@d, and the empty rest after the semicolon has no address.
        if (group)
            continue;
        std::string address, name;
        ReadMailbox(item, &address, &name);
        if (!address.empty())
            result.push_back({address, name});
    }
    return result;
}

int PriorityOf(const std::string& value)
{
    // Only the first character counts, so "1 (Highest)" is high; a missing field or a 3 is normal.
    char first = value.empty() ? '\0' : value[0];
    if (first == '1' || first == '2')
        return SMailMsg::kPriorityHigh;
    if (first == '4' || first == '5')
        return SMailMsg::kPriorityLow;
    return SMailMsg::kPriorityNormal;
}

// Walks the tree of parts of one message. Its count and flag run over the whole tree, so an object
// serves a single message.
class Walker {
public:
    explicit Walker(SMailMsg* msg) : msg(msg) {}

    void ReadPart(std::string_view text, int level)
    {
        // The limit covers containers and leaves of all levels together.
        if (++parts > SMailReader::kMaxParts)
            return;
        Part part = SplitPart(text);
        ReadFields(&part);
        // Only the outermost header is the message's own; fields such as From in inner parts must
        // not replace its values.
        if (level == 1)
            ReadEnvelope(part);
        Parameters type = ReadParameters(FieldText(part, "Content-Type"));
        if (type.value.compare(0, 10, "multipart/") == 0) {
            // A multipart at the deepest level is dropped whole, which bounds the recursion.
            if (level < SMailReader::kMaxLevels)
                ReadChildren(part.body, Parameter(type, "boundary"), level + 1);
            return;
        }
        ReadLeaf(part, type);
    }

private:
    void ReadEnvelope(const Part& part)
    {
        auto senders = ReadAddressList(FieldText(part, "From"));
        if (!senders.empty())
            msg->SetSender(senders[0].first.c_str(), senders[0].second.c_str());
        // Both fields end up in one recipient list, To before Cc, and the list does not tell them
        // apart.
        for (const char* field : {"To", "Cc"})
            for (const auto& recipient : ReadAddressList(FieldText(part, field)))
                msg->AddRecipient(recipient.first.c_str(), recipient.second.c_str());
        // Blanks at the subject's end are the sender's text.
        const std::string* subject = FindField(part, "Subject");
        std::string_view text = subject ? std::string_view(*subject) : std::string_view();
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        msg->SetSubject(DecodeWords(text).c_str());
        msg->SetPriority(PriorityOf(FieldText(part, "X-Priority")));
        msg->SetHeader(std::string(part.head).c_str());
    }

    // The parts between the boundary's lines: the line end before a boundary
    // line belongs to it; a missing closing line ends the last part at the
    // text's end.
    void ReadChildren(std::string_view body, const std::string& boundary, int level)
    {
        if (boundary.empty())
            return;
        std::string mark = "--" + boundary;
        // No part has begun yet, so text before the first boundary line is skipped.
        size_t partStart = std::string_view::npos;
        for (size_t at = 0; at < body.size();) {
            size_t contentEnd = 0, next = LineEnd(body, at, &contentEnd);
            std::string_view line = body.substr(at, contentEnd - at);
            // The length test must come first, as compare throws when its start lies past the
            // line's end. Whether the line begins with the mark at all is checked below.
            bool closing = line.size() >= mark.size() + 2 && line.compare(mark.size(), 2, "--") == 0;
            // A boundary that begins another one's ("b1" of "b10") is no match.
            bool delimiter = line.compare(0, mark.size(), mark) == 0 &&
                             (closing || Trim(line.substr(mark.size())).empty());
            if (delimiter) {
                if (partStart != std::string_view::npos) {
                    // In "--b" CR LF "hi" CR LF "--b--" the part starts at 5 and the closing line
                    // at 9; taking off LF and CR gives an end of 7, so the part is "hi".
                    size_t end = at;
                    if (end > partStart && body[end - 1] == '\n')
                        --end;
                    if (end > partStart && body[end - 1] == '\r')
                        --end;
                    ReadPart(body.substr(partStart, end - partStart), level);
                }
                // Text behind the closing line is ignored, and so is the rest once the part limit
                // is used up.
                if (closing || parts >= SMailReader::kMaxParts)
                    return;
                partStart = next;
            }
            at = next;
        }
        if (partStart != std::string_view::npos && partStart < body.size())
            ReadPart(body.substr(partStart), level);
    }

    void ReadLeaf(const Part& part, const Parameters& type)
    {
        std::string bytes;
        std::string encoding = Lower(FieldText(part, "Content-Transfer-Encoding"));
        if (encoding == "base64") {
            // A leaf that does not decode is left out rather than stored damaged.
            if (!mailbase64::Decode(part.body.data(), part.body.size(), &bytes))
                return;
        } else if (encoding == "quoted-printable") {
            bytes = QuotedPrintable(part.body);
        } else {
            bytes = std::string(part.body);
        }
        Parameters disposition = ReadParameters(FieldText(part, "Content-Disposition"));
        bool named = false;
        // The name in Content-Disposition goes before the one in Content-Type. Either makes the
        // leaf a file, even a text meant to be shown inline; a leaf marked as an attachment needs
        // no name.
        std::string name = Parameter(disposition, "filename", &named);
        if (!named)
            name = Parameter(type, "name", &named);
        if (named || disposition.value == "attachment") {
            AddFile(name, bytes);
            return;
        }
        // A missing type counts as text. Since the first text leaf wins, a plain and an HTML
        // version in that order give the plain one; other unnamed leaves are dropped.
        bool text = type.value.empty() || type.value.compare(0, 5, "text/") == 0;
        if (!text || haveBody)
            return;
        std::string body = mailtexts::ToCrLf(ToLocal(bytes, Parameter(type, "charset")));
        // The line end of the text's last line is the message's, not the
        // text's: a sender ends the body with one of its own.
        if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0)
            body.resize(body.size() - 2);
        msg->SetBody(body.c_str());
        msg->EnableHtml(type.value == "text/html");
        haveBody = true;
    }

    // A MailMsg holds no file without bytes.
    void AddFile(const std::string& name, const std::string& bytes)
    {
        if (bytes.empty())
            return;
        SFileMem file;
        if (file.WriteBytes(bytes.data(), int(bytes.size())) != int(bytes.size()))
            return;
        // SMailMsg::AddFile reads from the stream's position to its end, so the position has to go
        // back to the start after the write.
        file.Begin();
        msg->AddFile(name.c_str(), &file);
    }

    SMailMsg* msg;
    int parts = 0;
    bool haveBody = false;
};

}  // namespace

void SMailReader::Read(std::string_view message, SMailMsg* msg)
{
    if (!msg)
        return;
    msg->Reset();
    Walker(msg).ReadPart(message, 1);
}
