/*
 * Connects the script class Wave to the sound object that each PObjWave owns. Script calls come in
 * by member number through kHandlers, and handlers that need a sound ask Unloaded first, then
 * check a File argument if there is one, then call SWave. Events travel the other way: the sound's
 * hooks fire OnPlaying and OnEnd on the owner, and FxSelect reports its progress through a
 * callback whose answer comes from the script. One of the load members or New has to succeed
 * before the playing, editing and saving members can do their work.
 */
#include "PObjWave.h"

#include "PApp.h"
#include "SFileSave.h"
#include "ArraySupport.h"
#include "ObjectArguments.h"
#include "PObjLevel.h"
#include "SystemClassSupport.h"

// The hook runs on the sound, but the event belongs to the script object, so it is fired on
// m_owner. The event row declares no parameters, hence the null and 0.
void PObjWave::_PWave::OnPlaying()
{
    PObject::FireEvent(m_owner, ON_PLAYING, nullptr, 0);
}

// Fired in the same way as OnPlaying, with the row number as the only difference.
void PObjWave::_PWave::OnEnd()
{
    PObject::FireEvent(m_owner, ON_END, nullptr, 0);
}

// The sound gets the pointer to its owner while the owner is still being built, so its constructor
// can keep the pointer but cannot yet use the object.
PObjWave::PObjWave(PObjectDefinition* definition) : PValueClass(definition), m_sound(this)
{
    // Ticks are switched on once for the life of the object. Free then puts the new sound into the
    // same closed state that a later Close leaves.
    SWave::EnableTicks(&m_sound, true);
    Free();
}

// Shared by the constructor and Release, so both ends of the object's life use one way to close
// the sound.
void PObjWave::Free()
{
    m_sound.Close();
}

bool PObjWave::Release()
{
    // The sound is closed while the object is still whole; the base class then does its own
    // release and gives the answer.
    Free();
    return PValueClass::Release();
}

// FxSelect hands this to SWave together with the object as user. It returns true when no event was
// fired or the script answered 0, and false for another answer.
bool PObjWave::FxProgressCallback(int percent, void* user)
{
    SValue answer;
    // The 0 set beforehand counts if the handler leaves the answer untouched, so an event handler
    // without a result lets the work go on as if it had answered 0.
    answer.SetInt(0);
    bool fired = PObject::FireEvent(static_cast<PObject*>(user), ON_FX_PROGRESS, &answer, 1,
                                    (int64_t)percent);
    return !fired || answer.GetInteger() == 0;
}

namespace {

typedef PObjWave P;

const ClassTypeCode TYPE_LEVEL = 0x024C564C;  // LVL

// The Level argument's meter control, null without a Level or its window.
SLevelCtrl* LevelArg(const ArgCell* args, int i)
{
    PObjLevel* level = ArgAs<PObjLevel>(args, i, TYPE_LEVEL);
    // The Level is tested before its window, so a missing argument is not dereferenced. Callers
    // get null in both cases and need only one test.
    return level && level->GetWindow() ? &level->Ctrl() : nullptr;
}

// Keeps the low 32 bits of the script's 64-bit integer as an unsigned number: -1 becomes
// 4294967295 and 4294967296 becomes 0. It also serves for lengths and the frequency, not just for
// frame numbers.
uint32_t Frame(const ArgCell* args, int i)
{
    return (uint32_t)PObject::GetArgInt(args, i);
}

// The float counterpart of IntParam. The default is given as text and as a double, and the integer
// default before it stays 0.
constexpr PMemberParam FloatParam(const char* name, const char* text, double value)
{
    return PMemberParam{TYPE_FLOAT, name, nullptr, true, text, 0, value};
}

// Differs from Method in the row kind and in the explicit parameter count, which lets an event
// without parameters pass 0 and a null list.
constexpr PMemberRow Event(const char* name, ClassTypeCode returnType, const char* hint,
                           int count, const PMemberParam* params)
{
    return PMemberRow{ROW_EVENT, name, returnType, hint, count, params};
}

const PMemberParam kFrame[] = {Param(TYPE_INTEGER, "iFrame")};
const PMemberParam kRatio[] = {Param(TYPE_FLOAT, "ratio")};
const PMemberParam kBits[] = {Param(TYPE_INTEGER, "bits")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kLength[] = {Param(TYPE_INTEGER, "length")};
const PMemberParam kMute[] = {Param(TYPE_INTEGER, "iFrame"), Param(TYPE_INTEGER, "length")};
// The channel comes last and may be left out, which passes -1. SWave takes it first, so the
// handlers reorder their arguments.
const PMemberParam kSelect[] = {Param(TYPE_INTEGER, "iFrame"), Param(TYPE_INTEGER, "length"),
                                IntParam("iChannel", "-1", -1)};
// The text RAD_90 and the number have to describe the same angle: 90 degrees is pi / 2, or
// 1.5707963267948966.
const PMemberParam kRotation[] = {FloatParam("initAngle", "RAD_90", 1.5707963267948966),
                                  FloatParam("loopCount", "1.0", 1.0),
                                  IntParam("clockWise", "false", 0, "bool")};
const PMemberParam kFrameChannel[] = {Param(TYPE_INTEGER, "iFrame"), IntParam("iChannel", "-1", -1)};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kSound[] = {Param(TYPE_STRING, "name", "@sound")};
const PMemberParam kWaveName[] = {Param(TYPE_STRING, "name", "@wave")};
const PMemberParam kNew[] = {IntParam("channelCount", "1", 1), IntParam("frequency", "44100", 44100)};
// Both ends default to 0, so Play() passes 0 for start and end, and SWave decides what that range
// means.
const PMemberParam kPlay[] = {IntParam("startPos", "0", 0), IntParam("endPos", "0", 0)};
const PMemberParam kSetFrame[] = {Param(TYPE_INTEGER, "iFrame"), IntParam("iChannel", "-1", -1),
                                  IntParam("value", "0", 0)};
const PMemberParam kFrequency[] = {Param(TYPE_INTEGER, "frequency")};
const PMemberParam kLevel[] = {Param(TYPE_LEVEL, "level")};
const PMemberParam kLoop[] = {Param(TYPE_INTEGER, "isLoop", "bool")};
const PMemberParam kPan[] = {FloatParam("ratio", "0.0", 0.0)};
const PMemberParam kVolume[] = {FloatParam("ratio", "1.0", 1.0)};
const PMemberParam kTime[] = {Param(TYPE_INTEGER, "time")};
const PMemberParam kPos[] = {Param(TYPE_INTEGER, "pos")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Close", TYPE_VOID),                                          // 0
    Method("FrameToTime", TYPE_INTEGER, nullptr, kFrame),                // 1
    Method("FxAmplify", TYPE_INTEGER, "bool", kRatio),                   // 2
    Method("FxConvertBits", TYPE_INTEGER, "bool", kBits),                // 3
    Method("FxCopy", TYPE_INTEGER, "bool", kFile),                       // 4
    Method("FxCut", TYPE_INTEGER, "bool", kFile),                        // 5
    Method("FxDecodeFile", TYPE_INTEGER, "bool", kFile),                 // 6
    Method("FxDelete", TYPE_INTEGER),                                    // 7
    Method("FxEncodeFile", TYPE_INTEGER, "bool", kFile),                 // 8
    Method("FxInsert", TYPE_INTEGER, "bool", kLength),                   // 9
    Method("FxMute", TYPE_INTEGER, "bool", kMute),                       // 10
    Method("FxPaste", TYPE_INTEGER, "bool", kFile),                      // 11
    Method("FxReverse", TYPE_INTEGER, "bool"),                           // 12
    Method("FxSelect", TYPE_INTEGER, "bool", kSelect),                   // 13
    Method("FxDolbySurroundRotation", TYPE_INTEGER, "bool", kRotation),  // 14
    Method("GetChannelCount", TYPE_INTEGER),                             // 15
    Method("GetFormatBits", TYPE_INTEGER),                               // 16
    Method("GetFormatFrameSize", TYPE_INTEGER),                          // 17
    Method("GetFormatHertz", TYPE_INTEGER),                              // 18
    Method("GetFrameRatio", TYPE_FLOAT, nullptr, kFrameChannel),         // 19
    Method("GetFrameValue", TYPE_INTEGER, nullptr, kFrameChannel),       // 20
    Method("GetFrequency", TYPE_INTEGER),                                // 21
    Method("GetLength", TYPE_INTEGER),                                   // 22
    Method("GetMaxPlaying", TYPE_INTEGER),                               // 23
    Method("GetMinPlaying", TYPE_INTEGER),                               // 24
    Method("GetPan", TYPE_FLOAT),                                        // 25
    Method("GetPosition", TYPE_INTEGER),                                 // 26
    Method("GetSize", TYPE_INTEGER),                                     // 27
    Method("GetVolume", TYPE_FLOAT),                                     // 28
    Method("IsLoaded", TYPE_INTEGER, "bool"),                            // 29
    Method("IsLoop", TYPE_INTEGER, "bool"),                              // 30
    Method("IsMemory", TYPE_INTEGER, "bool"),                            // 31
    Method("IsPause", TYPE_INTEGER, "bool"),                             // 32
    Method("IsPlaying", TYPE_INTEGER, "bool"),                           // 33
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),                     // 34
    Method("LoadMp3File", TYPE_INTEGER, "bool", kFile),                  // 35
    Method("LoadMp3Path", TYPE_INTEGER, "bool", kPath),                  // 36
    Method("LoadMp3Resource", TYPE_INTEGER, "bool", kSound),             // 37
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),                     // 38
    Method("LoadResource", TYPE_INTEGER, "bool", kWaveName),             // 39
    Method("New", TYPE_INTEGER, "bool", kNew),                           // 40
    Method("OpenPath", TYPE_INTEGER, "bool", kPath),                     // 41
    Method("Pause", TYPE_INTEGER, "bool"),                               // 42
    Method("Play", TYPE_INTEGER, "bool", kPlay),                         // 43
    Method("Resume", TYPE_INTEGER, "bool"),                              // 44
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),                     // 45
    Method("SavePath", TYPE_INTEGER, "bool", kPath),                     // 46
    Method("SetFrameValue", TYPE_VOID, nullptr, kSetFrame),              // 47
    Method("SetFrequency", TYPE_VOID, nullptr, kFrequency),              // 48
    Method("SetLevelControl", TYPE_VOID, nullptr, kLevel),               // 49
    Method("SetLoop", TYPE_VOID, nullptr, kLoop),                        // 50
    Method("SetPan", TYPE_VOID, nullptr, kPan),                          // 51
    Method("SetPosition", TYPE_VOID, nullptr, kFrame),                   // 52
    Method("SetVolume", TYPE_VOID, nullptr, kVolume),                    // 53
    Method("Stop", TYPE_VOID),                                           // 54
    Method("TimeToString", TYPE_STRING, nullptr, kTime),                 // 55
    Event("OnEnd", TYPE_VOID, nullptr, 0, nullptr),                      // 56
    Event("OnPlaying", TYPE_VOID, nullptr, 0, nullptr),                  // 57
    Event("OnFxProgress", TYPE_INTEGER, "OK CANCEL", 1, kPos),           // 58
};

// Follows the table by itself; both asserts in this source file rest on it.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The hooks fire events by row number, so those numbers have to match the table. There are 59 rows
// and ON_FX_PROGRESS has to be 58; a row appended after the events stops the build here.
static_assert(P::ON_FX_PROGRESS == kMemberCount - 1, "events are the last rows");

// The members that need a loaded sound: without one, the 3013 record when
// the program asks for it, else nothing (the script gets 0).
bool Unloaded(P& self, bool* answer)
{
    // On this path answer is not written, so callers may read it only after a true return.
    if (self.Sound().IsLoaded())
        return false;
    *answer = NotInitialized(&self);
    // True means that the call is settled: the handler returns answer at once and does not touch
    // the sound.
    return true;
}

// A File argument that is missing or closed: the 3022 record when asked for.
bool NoFile(P& self, SFile* file, bool* answer)
{
    // Has the same contract as Unloaded: false lets the handler go on, true means that answer has
    // been set and must be returned.
    if (file)
        return false;
    *answer = CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return true;
}

bool Close(P& self, ArgCell* args, void** result)
{
    // No loaded check is made, so a script may close a Wave that holds no sound without raising
    // the record.
    self.Sound().Close();
    return true;
}

bool FrameToTime(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // The conversion depends on the loaded sound, hence the check above. TimeToString only formats
    // a number and has no such check.
    return PObject::ReturnInt(result, self.Sound().FrameToTime(Frame(args, 0)));
}

bool FxAmplify(P& self, ArgCell* args, void** result)
{
    // This opening is repeated in the handlers that must not reach SWave without a sound. The
    // answer variable needs no start value because it is read only after Unloaded has set it.
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Sound().FxAmplify(PObject::GetArgFloat(args, 0)));
}

bool FxConvertBits(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Sound().FxConvertBits(ArgInt32(args, 0), nullptr));
}

// The members that write to or read from a File: loaded, then the File.
bool WithFile(P& self, ArgCell* args, void** result, bool (SWave::*edit)(SFile*))
{
    // The sound is checked before the File, so when both are missing the script gets the record
    // for the sound and not the one for the File.
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (NoFile(self, file, &answer))
        return answer;
    // The edit is a pointer to an SWave member called on this object's sound. Null stands for an
    // operation that has no implementation, and the script then gets false.
    return PObject::ReturnBool(result, edit ? (self.Sound().*edit)(file) : false);
}

bool FxCopy(P& self, ArgCell* args, void** result)
{
    // A new File operation needs only a line like this one, as long as its SWave function takes an
    // SFile pointer and returns bool.
    return WithFile(self, args, result, &SWave::FxCopy);
}

bool FxCut(P& self, ArgCell* args, void** result)
{
    return WithFile(self, args, result, &SWave::FxCut);
}

// There is no sound coding behind these two: after the checks, false.
bool FxDecodeFile(P& self, ArgCell* args, void** result)
{
    return WithFile(self, args, result, nullptr);
}

bool FxDelete(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Sound().FxDelete());
}

bool FxEncodeFile(P& self, ArgCell* args, void** result)
{
    return WithFile(self, args, result, nullptr);
}

bool FxInsert(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // The argument is a length, and Frame is used only for its conversion to unsigned 32 bits.
    return PObject::ReturnBool(result, self.Sound().FxInsert(Frame(args, 0)));
}

// The two arguments are not used: the selection is muted.
bool FxMute(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // FxSelect sets the selection this works on, so a script has to select first to choose what is
    // muted.
    return PObject::ReturnBool(result, self.Sound().FxMute());
}

bool FxPaste(P& self, ArgCell* args, void** result)
{
    return WithFile(self, args, result, &SWave::FxPaste);
}

bool FxReverse(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Sound().FxReverse());
}

bool FxSelect(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // The channel is the script's third argument but SWave's first: FxSelect(100, 50) goes on as
    // channel -1, frame 100, length 50. The object is passed as user so that the callback can fire
    // OnFxProgress on it.
    bool done = self.Sound().FxSelect(ArgInt32(args, 2), Frame(args, 0), Frame(args, 1),
                                      PObjWave::FxProgressCallback, &self);
    return PObject::ReturnBool(result, done);
}

bool FxDolbySurroundRotation(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // All three arguments have defaults in kRotation, so a plain call passes pi / 2, one loop and
    // false.
    bool done = self.Sound().FxDolbySurroundRotation(PObject::GetArgFloat(args, 0),
                                                     PObject::GetArgFloat(args, 1),
                                                     PObject::GetArgBool(args, 2));
    return PObject::ReturnBool(result, done);
}

// The plain reads: loaded, then the value.
bool ReturnLoaded(P& self, void** result, int64_t value)
{
    // The caller works out value before this function starts, so the SWave call has been made by
    // the time the check runs. The check only decides whether the value is handed out. Use this
    // helper only for calls that can be made on a Wave without a sound.
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    return PObject::ReturnInt(result, value);
}

bool GetChannelCount(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetChannelCount());
}

bool GetFormatBits(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetFormatBits());
}

bool GetFormatFrameSize(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetFormatFrameSize());
}

bool GetFormatHertz(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetFormatHertz());
}

bool GetFrameRatio(P& self, ArgCell* args, void** result)
{
    // Checks for itself because the result is a float, and ReturnLoaded stores integers only.
    // GetPan and GetVolume do so for the same reason.
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    return PObject::ReturnFloat(result, self.Sound().GetFrameRatio(Frame(args, 0), ArgInt32(args, 1)));
}

bool GetFrameValue(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // The script gives frame, then channel, and SWave takes them the other way round. The two
    // indexes are swapped on purpose, as they are in SetFrameValue.
    return PObject::ReturnInt(result,
                              self.Sound().GetFrameValue(ArgInt32(args, 1), nullptr, Frame(args, 0)));
}

bool GetFrequency(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetFrequency());
}

bool GetLength(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetLength());
}

bool GetMaxPlaying(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetMaxPlaying());
}

bool GetMinPlaying(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetMinPlaying());
}

bool GetPan(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    return PObject::ReturnFloat(result, self.Sound().GetPan());
}

bool GetPosition(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetPosition());
}

bool GetSize(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().GetSize());
}

bool GetVolume(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    return PObject::ReturnFloat(result, self.Sound().GetVolume());
}

bool IsLoaded(P& self, ArgCell* args, void** result)
{
    // Answers without the loaded check, so a script can ask this on an empty Wave and get false
    // where other members would raise the record.
    return PObject::ReturnBool(result, self.Sound().IsLoaded());
}

bool IsLoop(P& self, ArgCell* args, void** result)
{
    // The bool widens to 0 or 1 on its way through ReturnLoaded, which fits the "bool" hint of the
    // row. The next three handlers rely on the same conversion.
    return ReturnLoaded(self, result, self.Sound().IsLoop());
}

bool IsMemory(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().IsMemory());
}

bool IsPause(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().IsPause());
}

bool IsPlaying(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().IsPlaying());
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    bool answer;
    // Only the File is checked: loading is what gives the Wave a sound, so an unloaded Wave is the
    // normal case here.
    if (NoFile(self, file, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Sound().Load(file, true));
}

bool LoadMp3File(P& self, ArgCell* args, void** result)
{
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    bool answer;
    if (NoFile(self, file, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Sound().LoadMp3(-1, file));
}

bool LoadMp3Path(P& self, ArgCell* args, void** result)
{
    SFilePath file(PObject::GetArgString(args, 0), false, false, true);
    // A path that cannot be opened is answered with false and not with a check record. The sound
    // is not touched before this point, so a failed open keeps what was loaded.
    if (!file.IsOpen())
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.Sound().LoadMp3(-1, &file));
}

// A resource that cannot be copied leaves the sound as it was.
bool LoadFromResource(P& self, ArgCell* args, void** result, int kind, bool mp3)
{
    // The resource is first copied into a memory file, because both load functions of SWave read
    // from an SFile. The copy lives only until this function returns.
    SFileMem data;
    data.New(0);
    bool answer;
    // On failure answer holds what the handler must return, as with Unloaded, and the sound has
    // not been touched yet.
    if (!LoadResourceGuarded(&self, PObject::GetArgString(args, 0), kind, &data, &answer))
        return answer;
    // Loading reads from the current position, so the memory file is wound back after the copy was
    // written to it.
    data.Seek(0);
    bool done = mp3 ? self.Sound().LoadMp3(-1, &data) : self.Sound().Load(&data, true);
    return PObject::ReturnBool(result, done);
}

bool LoadMp3Resource(P& self, ArgCell* args, void** result)
{
    return LoadFromResource(self, args, result, RESOURCE_SOUND, true);
}

// The shared body of LoadPath and OpenPath, which differ only in the inMemory flag: true for
// LoadPath and false for OpenPath.
bool LoadPathInto(P& self, ArgCell* args, void** result, bool inMemory)
{
    SFilePath file(PObject::GetArgString(args, 0), false, false, true);
    if (!file.IsOpen())
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.Sound().Load(&file, inMemory));
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    return LoadPathInto(self, args, result, true);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    // Uses the wave resource kind and the plain loader; LoadMp3Resource uses the sound kind and
    // the MP3 loader. Kind and flag have to be changed together.
    return LoadFromResource(self, args, result, RESOURCE_WAVE, false);
}

bool New(P& self, ArgCell* args, void** result)
{
    // Makes a sound and does not need one, so there is no loaded check. Without arguments it asks
    // for one channel at 44100.
    return PObject::ReturnBool(result, self.Sound().New(ArgInt32(args, 0), ArgInt32(args, 1)));
}

bool OpenPath(P& self, ArgCell* args, void** result)
{
    return LoadPathInto(self, args, result, false);
}

bool Pause(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().Pause());
}

bool Play(P& self, ArgCell* args, void** result)
{
    // The arguments are worked out first, so Play has already been called when ReturnLoaded makes
    // its check. Pause and Resume work in the same way.
    return ReturnLoaded(self, result, self.Sound().Play(Frame(args, 0), Frame(args, 1)));
}

bool Resume(P& self, ArgCell* args, void** result)
{
    return ReturnLoaded(self, result, self.Sound().Resume());
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    bool answer;
    // The sound is checked before the File, in the same order as in WithFile.
    if (Unloaded(self, &answer))
        return answer;
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (NoFile(self, file, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Sound().Save(file, true, 0));
}

// The old file is replaced only once the new one is complete.
bool SavePath(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    SFileSave out(PObject::GetArgString(args, 0));
    // The && chain fixes the order: nothing is saved unless the file opened, and Commit runs only
    // after a full save. A failure at either step skips Commit, so the old file stays in place.
    bool done = out.IsOpen() && self.Sound().Save(&out, true, 0) && out.Commit();
    return PObject::ReturnBool(result, done);
}

bool SetFrameValue(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // The frame is the first script argument, the channel the second and the value the third,
    // while SWave takes channel, buffer, frame and value. Value and channel may be left out and
    // are then 0 and -1.
    self.Sound().SetFrameValue(ArgInt32(args, 1), nullptr, Frame(args, 0), ArgInt32(args, 2));
    return true;
}

bool SetFrequency(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // Frame is used here only to turn the argument into an unsigned 32-bit number.
    self.Sound().SetFrequency(Frame(args, 0));
    return true;
}

bool SetLevelControl(P& self, ArgCell* args, void** result)
{
    SLevelCtrl* meter = LevelArg(args, 0);
    // A missing Level, or one without a window, passes null for both the control and its handle,
    // which takes the place of an earlier meter. No sound has to be loaded, so the meter can be
    // set up first.
    self.Sound().SetLevelControl(meter, meter ? meter->GetHandle() : nullptr);
    return true;
}

bool SetLoop(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    self.Sound().SetLoop(PObject::GetArgBool(args, 0));
    return true;
}

bool SetPan(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // SWave takes the pan as a float, so the script's double is narrowed here, as SetVolume does
    // with the volume. A value read back may therefore differ in the last digits.
    self.Sound().SetPan((float)PObject::GetArgFloat(args, 0));
    return true;
}

bool SetPosition(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    // The position is a frame number, as the row's iFrame parameter says; FrameToTime turns such a
    // number into a time.
    self.Sound().SetPosition(Frame(args, 0));
    return true;
}

bool SetVolume(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    self.Sound().SetVolume((float)PObject::GetArgFloat(args, 0));
    return true;
}

bool Stop(P& self, ArgCell* args, void** result)
{
    bool answer;
    if (Unloaded(self, &answer))
        return answer;
    self.Sound().Stop();
    return true;
}

bool TimeToString(P& self, ArgCell* args, void** result)
{
    // Needs neither the object nor a loaded sound. The temporary string lives until the end of
    // this statement, so its buffer is valid while ReturnString runs.
    return PObject::ReturnString(result, SWave::TimeToString(ArgInt32(args, 0)).GetBuffer());
}

// Fills the places of the three event rows, which are fired by the object and have no work to do
// when called as members. Without these entries the list would be shorter than kMembers.
bool NoEvent(P& self, ArgCell* args, void** result)
{
    return true;
}

// The position in this list is the member number, so it has to follow kMembers row by row. The
// three NoEvent entries stand for rows 56 to 58.
const PMemberFunction<P> kHandlers[] = {
    Close, FrameToTime, FxAmplify, FxConvertBits, FxCopy, FxCut, FxDecodeFile, FxDelete,
    FxEncodeFile, FxInsert, FxMute, FxPaste, FxReverse, FxSelect, FxDolbySurroundRotation,
    GetChannelCount, GetFormatBits, GetFormatFrameSize, GetFormatHertz, GetFrameRatio,
    GetFrameValue, GetFrequency, GetLength, GetMaxPlaying, GetMinPlaying, GetPan, GetPosition,
    GetSize, GetVolume, IsLoaded, IsLoop, IsMemory, IsPause, IsPlaying, LoadFile, LoadMp3File,
    LoadMp3Path, LoadMp3Resource, LoadPath, LoadResource, New, OpenPath, Pause, Play, Resume,
    SaveFile, SavePath, SetFrameValue, SetFrequency, SetLevelControl, SetLoop, SetPan,
    SetPosition, SetVolume, Stop, TimeToString, NoEvent, NoEvent, NoEvent,
};

// Compares the lengths only. Two handlers in the wrong order still compile, because they all have
// the same type.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// Wave adds no constants of its own, so the place where Timer names DefineConstants is null here.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Wave", TYPE_WAVE, nullptr, kMembers, kMemberCount, kHandlers,
};

// Emits the base template's members for Wave in this source file, with the table above as their
// data.
template class PValueClass<P>;
