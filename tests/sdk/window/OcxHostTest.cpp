// The ActiveX hosts without the platform's controls: the event sink base,
// the replaceable create-and-attach function, and the Flash host's calls on
// a fake player that records them.
#include "FakeWebBrowser.h"
#include "SBrowserCtrl.h"
#include "SFileMem.h"
#include "SFlashCtrl.h"
#include "SOcxHost.h"
#include "SdkFixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

// {11111111-2222-3333-4444-555555555555}
const IID kEvents = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// Counts the events that get through SOcxEvents::Invoke to OnInvoke, and reports its own
// destruction through the flag it was given. The protected destructor keeps it off the stack: it
// has to be made with new and is deleted by its last Release.
class CountingSink : public SOcxEvents {
public:
    explicit CountingSink(bool* deleted) : SOcxEvents(kEvents), m_deleted(deleted) {}
    void OnDetach() override { detached = true; }
    bool detached = false;
    int invoked = 0;

protected:
    ~CountingSink() override { *m_deleted = true; }
    HRESULT OnInvoke(DISPID id, DISPPARAMS* params) override
    {
        invoked++;
        return S_OK;
    }

private:
    // Belongs to the test and has to outlive the sink, since the destructor writes to it.
    bool* m_deleted;
};

// One Invoke as the player received it. The three vectors run in parallel with one entry for each
// argument: a text is empty for an argument that is no string, and a number is -999 for one that
// is no integer.
struct Call {
    std::string name;
    WORD kind;
    std::vector<VARTYPE> types;  // in the order of rgvarg
    std::vector<std::wstring> texts;
    std::vector<long> numbers;
    // True when the single named argument is DISPID_PROPERTYPUT, which COM asks for when a
    // property is set.
    bool namedPut;
};

// A player that knows a fixed set of member names ("Play" is id 0) and
// answers every call with the result set for it.
class FakePlayer : public IDispatch {
public:
    // The 1 is the test's own reference. Release only counts and does not delete, because the
    // player lives on the stack; a test compares the count with 1 to see whether the host gave
    // everything back.
    LONG references = 1;
    std::vector<Call> calls;
    // Looked up by member name. A member without an entry leaves the caller's result untouched,
    // like a call that returns no value.
    std::map<std::string, VARIANT> results;
    HRESULT invokeAnswer = S_OK;

    FakePlayer()
    {
        const char* known[] = {"Play", "LoadMovie", "Loop", "Stop", "Back", "Forward", "Rewind",
                               "Zoom", "GotoFrame", "CurrentFrame", "TotalFrames"};
        // The position in the list becomes the id, so the order matters: "Play" gets 0 and shows
        // whether the host mistakes a zero id for a missing member.
        for (int i = 0; i < int(sizeof known / sizeof known[0]); i++)
            ids[known[i]] = i;
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale, DISPID* out) override
    {
        char name[64] = {};
        WideCharToMultiByte(CP_ACP, 0, names[0], -1, name, sizeof name, nullptr, nullptr);
        auto found = ids.find(name);
        // Only one name at a time and only this locale are accepted, so a host that asks in any
        // other way finds no member at all.
        if (count != 1 || locale != 0x0800 || found == ids.end())
            return DISP_E_UNKNOWNNAME;
        *out = found->second;
        return S_OK;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        Call call;
        // The map goes from name to id, so the name for an id has to be searched for.
        for (auto& entry : ids)
            if (entry.second == id)
                call.name = entry.first;
        call.kind = kind;
        call.namedPut = params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
        for (UINT i = 0; i < params->cArgs; i++) {
            const VARIANT& arg = params->rgvarg[i];
            call.types.push_back(arg.vt);
            call.texts.push_back(arg.vt == VT_BSTR ? arg.bstrVal : L"");
            call.numbers.push_back(arg.vt == VT_I4 ? arg.lVal : arg.vt == VT_INT ? arg.intVal : -999);
        }
        calls.push_back(call);
        auto answer = results.find(call.name);
        // A caller that wants no result passes null. The plain copy is enough because the results
        // set here are numbers and booleans, which own no memory.
        if (result && answer != results.end())
            *result = answer->second;
        // Returned even when a result was written, so a test can hand out a value together with a
        // failure code.
        return invokeAnswer;
    }

private:
    std::map<std::string, DISPID> ids;
};

// What FakeCreate hands out and what it was asked for. It has to match a fixed function signature,
// so a test can reach it only through globals; a null player or browser stands for a control that
// is not installed.
FakePlayer* g_player = nullptr;
FakeWebBrowser* g_browser = nullptr;
int g_creates = 0;
CLSID g_clsid = {};

// Stands in for creating and attaching the real control. The interface asked for decides between
// browser and player, and QueryInterface adds the reference that the host then owns and has to
// release.
HRESULT FakeCreate(REFCLSID clsid, REFIID iid, HWND window, void** control)
{
    g_creates++;
    g_clsid = clsid;
    // The host has to make its window before it asks for the control.
    if (!IsWindow(window))
        return E_INVALIDARG;
    if (IsEqualIID(iid, IID_IWebBrowser2))
        return g_browser ? g_browser->QueryInterface(iid, control) : REGDB_E_CLASSNOTREG;
    return g_player ? g_player->QueryInterface(iid, control) : REGDB_E_CLASSNOTREG;
}

// VARIANT_TRUE is -1 and not 1, so the bool is translated and not just assigned.
VARIANT Bool(bool value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT Long(long value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Puts FakeCreate in place of the real creation and supplies a hidden parent window. Each test
// sets g_player or g_browser to a local fake before it makes a control.
class OcxHostTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        SetOcxCreateFunction(FakeCreate);
        g_creates = 0;
        RECT rect = {0, 0, 300, 200};
        ASSERT_TRUE(parent.Create(WS_POPUP, "", 0, &rect, nullptr, nullptr, 0, nullptr));
    }
    // The fakes were locals of the test and are already gone here, so the pointers to them are
    // cleared before the next test can use them.
    void TearDown() override
    {
        parent.Destroy();
        g_player = nullptr;
        g_browser = nullptr;
        SetOcxCreateFunction(nullptr);
        SdkTest::TearDown();
    }

    bool MakeFlash(SFlashCtrl* flash)
    {
        RECT rect = {10, 10, 110, 110};
        // WS_CHILD is not passed; the host is expected to add it, which FlashCallShapes checks.
        return flash->Create(WS_VISIBLE, 0, &rect, parent.GetHandle(), 7);
    }

    bool MakeBrowser(SBrowserCtrl* browser)
    {
        RECT rect = {10, 10, 210, 110};
        return browser->Create(WS_VISIBLE, 0, &rect, parent.GetHandle(), 8);
    }

    // Fires an event of the browser into the sink the host connected.
    HRESULT Fire(FakeWebBrowser& browser, DISPID id, std::vector<VARIANT> args)
    {
        // The arguments have to be in COM's order already, last parameter first. The vector is a
        // copy owned by this call, so the pointer stays valid while the sink runs.
        DISPPARAMS params = {args.empty() ? nullptr : args.data(), nullptr, UINT(args.size()), 0};
        if (!browser.sink)
            return E_FAIL;
        return browser.sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }

    // The parent: what the browser told it, and what it answers to SBR_BEGIN.
    class Parent : public SWnd {
    public:
        // Each notification adds a piece ending in a semicolon, so that one string comparison
        // checks kind, order and number of them all.
        std::string log;
        LRESULT answer = 0;
        SBrowserCtrl* destroyOnBegin = nullptr;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            switch (msg) {
            case SBR_BEGIN:
                log += std::string("begin:") + reinterpret_cast<const char*>(lParam) + ";";
                if (destroyOnBegin)
                    destroyOnBegin->Destroy();
                return answer;
            case SBR_PROGRESS: {
                // lParam points to two unsigned 32-bit values, progress and then maximum; a
                // maximum of -2 therefore shows up as 4294967294.
                const uint32_t* values = reinterpret_cast<const uint32_t*>(lParam);
                log += "progress:" + std::to_string(values[0]) + "," + std::to_string(values[1]) + ";";
                return 0;
            }
            case SBR_END:
                log += "end:" + std::to_string(lParam) + ";";
                return 0;
            case SBR_TITLE:
                log += "title;";
                return 0;
            default:
                return SWnd::OnMessage(msg, wParam, lParam);
            }
        }
    };

    Parent parent;
};

}  // namespace

TEST_F(OcxHostTest, SinkAnswersForItsInterfacesAndDeletesItselfAtZero)
{
    bool deleted = false;
    CountingSink* sink = new CountingSink(&deleted);
    // A new sink counts no references, so this one is the test's. Each accepted QueryInterface
    // adds one that is released at once, which leaves the Release at the end to bring the count to
    // zero.
    sink->AddRef();
    struct Case {
        const IID* iid;
        HRESULT want;
    } cases[] = {{&IID_IUnknown, S_OK}, {&IID_IDispatch, S_OK}, {&kEvents, S_OK}, {&IID_IConnectionPoint, E_NOINTERFACE}};
    for (const Case& c : cases) {
        // Not null beforehand, so a refusal passes only if QueryInterface really writes null.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(sink->QueryInterface(*c.iid, &object), c.want);
        if (c.want == S_OK) {
            EXPECT_EQ(object, static_cast<IDispatch*>(sink));
            sink->Release();
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
    // A null parameter block is turned away in the base class before OnInvoke, so the counter
    // stays at 0.
    EXPECT_EQ(sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(sink->invoked, 0);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(sink->invoked, 1);
    EXPECT_FALSE(deleted);
    sink->Release();
    EXPECT_TRUE(deleted);
}

// COM stores arguments last first, so parameter i of n sits at n - 1 - i: with two, parameter 0 is
// args[1] and parameter 1 is args[0]. A null return covers every mismatch, so an event handler
// needs just one check for each argument.
TEST_F(OcxHostTest, EventArgumentsAreTakenOnlyWithTheirCountAndType)
{
    VARIANT args[2];
    args[0] = Long(5);   // the second parameter
    args[1] = Bool(true);  // the first
    DISPPARAMS params = {args, nullptr, 2, 0};
    EXPECT_EQ(OcxEventArgument(&params, 2, 0, VT_BOOL), &args[1]);
    EXPECT_EQ(OcxEventArgument(&params, 2, 1, VT_I4), &args[0]);
    EXPECT_EQ(OcxEventArgument(&params, 2, 1, VT_BOOL), nullptr) << "wrong type";
    EXPECT_EQ(OcxEventArgument(&params, 3, 0, VT_BOOL), nullptr) << "wrong count";
    EXPECT_EQ(OcxEventArgument(&params, 2, 2, VT_I4), nullptr) << "index past the end";
    // Claims two arguments but has no array; the result has to be null without reading it.
    DISPPARAMS empty = {nullptr, nullptr, 2, 0};
    EXPECT_EQ(OcxEventArgument(&empty, 2, 0, VT_BOOL), nullptr);
}

// When the control cannot be made, Create fails and takes its window down again. The object stays
// usable: commands return false, the current frame is -1 and the frame count 0.
TEST_F(OcxHostTest, FlashWithoutPlayerFailsSoft)
{
    g_player = nullptr;
    SFlashCtrl flash;
    EXPECT_FALSE(MakeFlash(&flash));
    EXPECT_EQ(g_creates, 1);
    EXPECT_EQ(flash.GetHandle(), nullptr) << "the window is gone";
    EXPECT_FALSE(flash.HasPlayer());
    EXPECT_FALSE(flash.LoadMovie("a.swf"));
    EXPECT_FALSE(flash.Play());
    EXPECT_FALSE(flash.SetLoop(true));
    EXPECT_EQ(flash.GetCurrentFrame(), -1);
    EXPECT_EQ(flash.GetTotalFrames(), 0);
}

TEST_F(OcxHostTest, FlashCallShapes)
{
    FakePlayer player;
    g_player = &player;
    {
        SFlashCtrl flash;
        ASSERT_TRUE(MakeFlash(&flash));
        const CLSID flashId = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
        EXPECT_TRUE(IsEqualCLSID(g_clsid, flashId));
        EXPECT_EQ(GetWindowLongA(flash.GetHandle(), GWL_STYLE) & WS_CHILD, WS_CHILD);
        EXPECT_EQ(flash.GetControlType(), SCT_FLASH);

        EXPECT_TRUE(flash.Play()) << "member id 0 is a member like any other";
        // The value returned by the player decides along with the call itself: true succeeds,
        // false fails, and no value at all counts as success.
        player.results["LoadMovie"] = Bool(true);
        EXPECT_TRUE(flash.LoadMovie("c:\\movie.swf"));
        player.results["LoadMovie"] = Bool(false);
        EXPECT_FALSE(flash.LoadMovie("c:\\movie.swf")) << "an explicit false";
        player.results.erase("LoadMovie");
        EXPECT_TRUE(flash.LoadMovie("")) << "no result value";
        EXPECT_TRUE(flash.SetLoop(true));
        EXPECT_TRUE(flash.SetLoop(false));
        EXPECT_TRUE(flash.Zoom(3));
        EXPECT_TRUE(flash.GotoFrame(12));
        player.results["CurrentFrame"] = Long(7);
        player.results["TotalFrames"] = Long(42);
        EXPECT_EQ(flash.GetCurrentFrame(), 7);
        EXPECT_EQ(flash.GetTotalFrames(), 42);

        // The checks below go by position: 0 is Play, 1 to 3 LoadMovie, 4 and 5 Loop, 6 Zoom, 7
        // GotoFrame, 8 CurrentFrame and 9 TotalFrames. A call added above shifts them.
        ASSERT_EQ(player.calls.size(), 10u);
        const Call& play = player.calls[0];
        EXPECT_EQ(play.name, "Play");
        EXPECT_EQ(play.kind, DISPATCH_METHOD);
        EXPECT_TRUE(play.types.empty());
        // Since the array runs last first, the path at index 0 is the second parameter and the
        // layer at index 1 the first.
        const Call& load = player.calls[1];
        ASSERT_EQ(load.types.size(), 2u);
        EXPECT_EQ(load.types[0], VT_BSTR) << "the path comes first in the argument array";
        EXPECT_EQ(load.texts[0], L"c:\\movie.swf");
        EXPECT_EQ(load.types[1], VT_INT);
        EXPECT_EQ(load.numbers[1], 0) << "layer 0";
        const Call& loop = player.calls[4];
        EXPECT_EQ(loop.name, "Loop");
        EXPECT_EQ(loop.kind, DISPATCH_PROPERTYPUT);
        EXPECT_TRUE(loop.namedPut);
        EXPECT_EQ(loop.types[0], VT_I4);
        EXPECT_EQ(loop.numbers[0], 1);
        EXPECT_EQ(player.calls[5].numbers[0], 0);
        EXPECT_EQ(player.calls[6].name, "Zoom");
        EXPECT_EQ(player.calls[6].numbers[0], 3);
        EXPECT_EQ(player.calls[7].numbers[0], 12);
        EXPECT_EQ(player.calls[8].kind, DISPATCH_METHOD) << "the current frame is a method";
        EXPECT_EQ(player.calls[9].kind, DISPATCH_PROPERTYGET) << "the frame count a property";

        // The results 7 and 42 are still set and still written, so the getters reach -1 and 0 only
        // if the host goes by the return code and not by the value.
        player.invokeAnswer = DISP_E_EXCEPTION;
        EXPECT_FALSE(flash.Stop());
        EXPECT_EQ(flash.GetCurrentFrame(), -1);
        EXPECT_EQ(flash.GetTotalFrames(), 0);
        EXPECT_GT(player.references, 1);
    }
    // The block above has ended and destroyed the host, which leaves only the test's own
    // reference.
    EXPECT_EQ(player.references, 1) << "the host lets its player go";
}

namespace {

// Only borrows the string: it is not copied and nothing frees it through the VARIANT, so the test
// calls SysFreeString itself.
VARIANT Text(BSTR text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

// An argument that carries an address, so a sink can write an answer back. The target has to
// outlive the VARIANT and match the type given.
VARIANT ByRef(VARTYPE type, void* target)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | type;
    v.byref = target;
    return v;
}

// Fills the places of arguments whose content the test does not care about, so that the count is
// right.
VARIANT Empty()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

// BeforeNavigate2's seven arguments, last first: cancel, headers, post
// data, frame, flags, URL, the browser.
std::vector<VARIANT> BeginArguments(VARIANT* url, VARIANT_BOOL* cancel)
{
    // Keeps the addresses of cancel and url, not their values, so both have to live until the
    // event has been fired.
    return {ByRef(VT_BOOL, cancel), Empty(), Empty(), Empty(), Empty(), ByRef(VT_VARIANT, url), Empty()};
}

}  // namespace

TEST(BrowserText, LocalPathsOfUrls)
{
    struct Case {
        const char* url;
        const char* want;
    } cases[] = {
        {"file:///C:/pages/a%20b.htm", "C:\\pages\\a b.htm"},
        {"file://C:/x.htm", "C:\\x.htm"},
        {"file://server/share/p.htm", "\\\\server\\share\\p.htm"},
        {"FILE:///C:/100%25.htm", "C:\\100%.htm"},
        {"file:///C:/a%zz%4", "C:\\a%zz%4"},
        {"file:///C:/a%00b", "C:\\a%00b"},
        {"http://127.0.0.1/file:///", ""},
        {"about:blank", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(BrowserLocalPath(c.url).GetBuffer() ? BrowserLocalPath(c.url).GetBuffer() : "", c.want)
            << c.url;
}

// Tags match in either letter case, blanks and tabs around the title are trimmed, and a closing
// tag before the first opening one is passed over. The last page holds a null character, so its
// length is given as 7 + 3 + 8 = 18; without it the string would end after the A. Such a title
// counts as none.
TEST(BrowserText, TitlesOfPageStarts)
{
    struct Case {
        std::string page;
        const char* want;
    } cases[] = {
        {"<html><head><TITLE> \tFirst page\t </title></head>", "First page"},
        {"</title> stray <title>After</title>", "After"},
        {"<title>no end", ""},
        {"no title at all", ""},
        {"<title></title>", ""},
        {std::string("<title>A\0B</title>", 18), ""},
    };
    for (const Case& c : cases) {
        SString got = FindPageTitle(c.page.data(), int(c.page.size()));
        // The string's buffer may be null when there is no title, and EXPECT_STREQ tells null from
        // "".
        EXPECT_STREQ(got.GetBuffer() ? got.GetBuffer() : "", c.want) << c.page;
    }
}

// Fires events by id into the sink and reads the parent's log. The parent's answer to the begin
// message travels back through the by-reference cancel argument.
TEST_F(OcxHostTest, BrowserEventsReachTheParent)
{
    FakeWebBrowser browser;
    g_browser = &browser;
    SBrowserCtrl control;
    ASSERT_TRUE(MakeBrowser(&control));
    ASSERT_NE(browser.sink, nullptr) << "the host connected its events";
    EXPECT_EQ(control.GetControlType(), SCT_BROWSER);

    BSTR address = SysAllocString(L"http://127.0.0.1/a");
    VARIANT url = Text(address);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    parent.answer = 1;
    EXPECT_EQ(Fire(browser, 250, BeginArguments(&url, &cancel)), S_OK);
    EXPECT_EQ(cancel, VARIANT_TRUE) << "a non-zero answer cancels";
    cancel = VARIANT_FALSE;
    parent.answer = 0;
    Fire(browser, 250, BeginArguments(&url, &cancel));
    EXPECT_EQ(cancel, VARIANT_FALSE);
    EXPECT_EQ(parent.log, "begin:http://127.0.0.1/a;begin:http://127.0.0.1/a;");

    // Blocks of the wrong shape write nothing and tell nobody.
    parent.log.clear();
    // With this answer any block that got through would set cancel, so its staying false shows
    // that the parent was not asked.
    parent.answer = 1;
    std::vector<VARIANT> shortBlock = BeginArguments(&url, &cancel);
    // Six arguments in place of seven.
    shortBlock.pop_back();
    Fire(browser, 250, shortBlock);
    VARIANT_BOOL notByRef = VARIANT_FALSE;
    std::vector<VARIANT> plainCancel = BeginArguments(&url, &notByRef);
    // A plain boolean offers no address to write the answer to, so the whole event has to be
    // dropped.
    plainCancel[0] = Bool(false);
    Fire(browser, 250, plainCancel);
    // Here the URL argument refers to a number and not to a string.
    VARIANT number = Long(5);
    Fire(browser, 250, BeginArguments(&number, &cancel));
    Fire(browser, 108, {Long(1)});
    Fire(browser, 108, {Text(address), Long(1)});
    EXPECT_EQ(cancel, VARIANT_FALSE);
    EXPECT_EQ(parent.log, "");

    // Last parameter first: the maximum is -2 and the progress 5, logged as
    // "progress:5,4294967294".
    Fire(browser, 108, {Long(-2), Long(5)});
    Fire(browser, 108, {Long(10), Long(-1)});
    Fire(browser, 259, {Empty(), Empty()});
    // Reported to the parent as an end too, but with 1 in lParam where the event before gives 0.
    Fire(browser, 271, {Empty(), Empty(), Empty(), Empty(), Empty()});
    Fire(browser, 113, {Empty()});
    EXPECT_EQ(parent.log, "progress:5,4294967294;end:0;end:1;title;") << "progress -1 is not told";
    SysFreeString(address);
}

TEST_F(OcxHostTest, BrowserLetsGoOfItsSinkAndControl)
{
    FakeWebBrowser browser;
    g_browser = &browser;
    IDispatch* kept = nullptr;
    {
        SBrowserCtrl control;
        ASSERT_TRUE(MakeBrowser(&control));
        kept = browser.sink;
        // The extra reference keeps the sink alive after its host is gone, as a browser does that
        // still holds it for a late event.
        kept->AddRef();
    }
    EXPECT_EQ(browser.sink, nullptr) << "unadvised";
    EXPECT_EQ(browser.quits, 1);
    EXPECT_EQ(browser.references, 1) << "released";
    VARIANT_BOOL cancel = VARIANT_FALSE;
    BSTR address = SysAllocString(L"x");
    VARIANT url = Text(address);
    std::vector<VARIANT> args = BeginArguments(&url, &cancel);
    DISPPARAMS params = {args.data(), nullptr, UINT(args.size()), 0};
    // A sink that still reached the parent would now set cancel; the false below shows that it did
    // not.
    parent.answer = 1;
    EXPECT_EQ(kept->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(cancel, VARIANT_FALSE) << "a late event finds no host";
    EXPECT_EQ(parent.log, "");
    // The last reference, so the sink goes here.
    kept->Release();
    SysFreeString(address);

    // Without a browser the control cannot be made, but its methods still answer: Navigate fails,
    // the state is offline and the address is empty.
    g_browser = nullptr;
    SBrowserCtrl missing;
    EXPECT_FALSE(MakeBrowser(&missing));
    EXPECT_EQ(missing.GetHandle(), nullptr);
    EXPECT_FALSE(missing.Navigate("about:blank", ""));
    EXPECT_TRUE(missing.IsOffline());
    EXPECT_STREQ(missing.GetUrl().GetBuffer() ? missing.GetUrl().GetBuffer() : "", "");
}

// Print preview runs the shown page's command; without a page there is none.
TEST_F(OcxHostTest, PrintPreviewAsksThePagesDocument)
{
    FakeWebBrowser browser;
    g_browser = &browser;
    SBrowserCtrl control;
    ASSERT_TRUE(MakeBrowser(&control));
    EXPECT_FALSE(control.PrintPreview()) << "no page shown";
    FakeBrowserDocument document;
    browser.document = &document;
    EXPECT_TRUE(control.PrintPreview());
    // Exactly one command, so the refused attempt before the page was set left no trace.
    EXPECT_EQ(document.commands, std::vector<DWORD>{DWORD(OLECMDID_PRINTPREVIEW)});
    EXPECT_EQ(document.references, 1) << "the page is let go";
    // The document was declared after the control and is destroyed before it, so the browser must
    // not point to it when the control shuts down.
    browser.document = nullptr;

    SBrowserCtrl missing;
    g_browser = nullptr;
    EXPECT_FALSE(MakeBrowser(&missing));
    EXPECT_FALSE(missing.PrintPreview());
}

TEST_F(OcxHostTest, BrowserPagesFromStreams)
{
    FakeWebBrowser browser;
    g_browser = &browser;
    std::string first, second;
    {
        SBrowserCtrl control;
        ASSERT_TRUE(MakeBrowser(&control));
        SFileMem page;
        page.Write("<html>one</html>");
        // Writing leaves the position at the end. The stream is set back to the start before every
        // ShowFile, as the page is read from the current position.
        page.Begin();
        ASSERT_TRUE(control.ShowFile(&page, "", nullptr));
        // Copied into a string of its own, because the next page replaces the control's file name
        // while the old name is still needed to look for the file.
        first = control.GetPageFile().GetBuffer();
        EXPECT_NE(first.find(".htm"), std::string::npos);
        ASSERT_EQ(browser.navigations.size(), 1u);
        EXPECT_EQ(browser.navigationFlags[0], 0);
        // The browser reports the page as a file URL.
        std::wstring fileUrl = L"file:///";
        for (char c : first)
            fileUrl += wchar_t(c == '\\' ? '/' : c);
        browser.url = fileUrl;
        EXPECT_STREQ(control.GetLocalPath().GetBuffer(), first.c_str());

        page.Begin();
        control.SetHistory(false);
        // Added to the file name as it is, this extension would lead into another folder, so it
        // must not be used.
        ASSERT_TRUE(control.ShowFile(&page, "", "..\\evil"));
        second = control.GetPageFile().GetBuffer();
        EXPECT_EQ(second.substr(second.size() - 4), ".htm") << "an unsafe extension becomes htm";
        EXPECT_EQ(browser.navigationFlags[1], 2) << "no history";
        EXPECT_EQ(GetFileAttributesA(first.c_str()), INVALID_FILE_ATTRIBUTES) << "one page per control";
        EXPECT_NE(GetFileAttributesA(second.c_str()), INVALID_FILE_ATTRIBUTES);

        page.Begin();
        ASSERT_TRUE(control.ShowFile(&page, "", "txt"));
        std::string third = control.GetPageFile().GetBuffer();
        EXPECT_EQ(third.substr(third.size() - 4), ".txt");
        // Each new page deletes the file of the one before it, whatever the extensions are.
        EXPECT_EQ(GetFileAttributesA(second.c_str()), INVALID_FILE_ATTRIBUTES);
        // Remembers the page that is current now, for the check after Destroy.
        second = third;

        fileUrl = L"file:///";
        for (char c : third)
            fileUrl += wchar_t(c == '\\' ? '/' : c);
        // The content is looked up through the address the browser reports, so the fake has to
        // name the third page before GetContent is called.
        browser.url = fileUrl;
        SFileMem copy;
        EXPECT_TRUE(control.GetContent(&copy)) << "a local page is read from its file";
        EXPECT_EQ(std::string(copy.GetData(), size_t(copy.GetSize())), "<html>one</html>");

        EXPECT_TRUE(control.SetSilent(true));
        EXPECT_TRUE(control.IsSilent());
        EXPECT_TRUE(control.Online(false));
        EXPECT_TRUE(control.IsOffline());
        EXPECT_TRUE(control.Clear());
        EXPECT_TRUE(browser.url == L"about:blank");
        // Called outright and not left to the end of the block, so the check after it shows that
        // Destroy itself removes the file.
        control.Destroy();
        EXPECT_EQ(GetFileAttributesA(second.c_str()), INVALID_FILE_ATTRIBUTES) << "Destroy deletes the page";
    }
}
