// The help pane's pages (the documentation's index, class and member
// pages, generated pages and texts), Help in the system's browser and the
// help bar's commands.
#include "PWndApp.h"

#include "PApp.h"
#include "PHelpPages.h"
#include "PObjectDefinition.h"
#include "SClipboard.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SMessageBox.h"
#include "SNetwork.h"
#include "SSelector.h"

namespace {

// Copy takes a page's text to the clipboard: a help page is far smaller.
const int kMaxCopiedPage = 16 * 1024 * 1024;

bool IsInFolder(const SString& path, const SString& folder)
{
    return !folder.IsEmpty() && path.GetLength() > folder.GetLength() &&
           path.Left(folder.GetLength()).CompareNoCase(TextOf(folder)) == 0 &&
           path.Mid(folder.GetLength()).Find("..") < 0;
}

}  // namespace

// ---------------------------------------------------------------- choosing the browser

SBrowserCtrl* PWndApp::ChooseHelpBrowser(SBrowserCtrl* browser, bool force)
{
    // A browser named by the caller is taken as it is. Otherwise the help pane is used, unless it
    // is hidden while the main window is visible and force is not set. The null result tells
    // callers to show nothing.
    if (browser)
        return browser;
    if (!force && !IsBarShown(BAR_HELP) && IsVisible())
        return nullptr;
    return &m_helpBrowser;
}

// Runs after the page is set and opens the help bar only for a forced call that named no browser
// of its own. It needs the caller's original browser argument, since chosen is no longer null by
// then.
void PWndApp::FinishHelp(SBrowserCtrl* browser, SBrowserCtrl* chosen, bool force)
{
    if (!browser && chosen == &m_helpBrowser && force)
        ShowBar(BAR_HELP, true, false);
}

void PWndApp::OpenHelpPage(SBrowserCtrl* browser, bool force, const SString& path, const char* anchor)
{
    SBrowserCtrl* chosen = ChooseHelpBrowser(browser, force);
    if (!chosen)
        return;
    // Counted once a browser is chosen, also when the page goes to the system's browser.
    // FinishHelpKey reads this count to learn whether the key led to a page.
    m_helpPagesOpened++;
    bool anchored = anchor && *anchor;
    if (chosen->HasPageEngine()) {
        chosen->Navigate(TextOf(anchored ? path + "#" + anchor : path), "");
        FinishHelp(browser, chosen, force);
        return;
    }
    // A file path holds no anchor: with one the page goes as a file URL.
    if (!anchored) {
        StartInShell(TextOf(path));
        return;
    }
    SString folder = path.Left(path.ReverseFind('\\') + 1);
    StartInShell(TextOf(HelpFolderUrl(TextOf(folder)) + TextOf(path.Mid(folder.GetLength())) + "#" + anchor));
}

// Without a page engine the page is written to one file of the temporary
// folder, written over by the next, and that file goes to the system's
// browser; its links lead into the documentation folder.
void PWndApp::OpenGeneratedHelpPage(SBrowserCtrl* browser, bool force, const SString& html)
{
    SBrowserCtrl* chosen = ChooseHelpBrowser(browser, force);
    if (!chosen)
        return;
    m_helpPagesOpened++;
    if (chosen->HasPageEngine()) {
        ShowHelpPage(chosen, html);
        FinishHelp(browser, chosen, force);
        return;
    }
    SString path = SDisk().GetTempFolder() + "Mivoka help page.htm";
    SFileMem page;
    page.New(0);
    // The browser is started only if the whole page was written and saved, so that a failed write
    // does not bring up an older page left in the file.
    if (page.Write(TextOf(html), html.GetLength()) == html.GetLength() && page.SavePath(TextOf(path)))
        StartInShell(TextOf(path));
}

void PWndApp::DeferHelpKey()
{
    m_helpPagesAtKey = m_helpPagesOpened;
}

void PWndApp::FinishHelpKey()
{
    // An unchanged count means that the key's handler opened no page, and the index is opened
    // instead. If the count was 7 at the key and is 8 now, nothing more happens. ShowHelpIndex and
    // ShowHtmlText do not raise the count.
    if (m_helpPagesOpened == m_helpPagesAtKey)
        OpenHelp();
}

void PWndApp::RunHelpKey(const std::function<void()>& showPage)
{
    // The count must be noted before showPage runs, or a page it opens would go unseen and the
    // index would open on top of it.
    DeferHelpKey();
    showPage();
    FinishHelpKey();
}

bool PWndApp::ShowHelpPage(SBrowserCtrl* browser, const SString& html)
{
    SFileMem page;
    page.New(0);
    if (page.Write(TextOf(html), html.GetLength()) != html.GetLength())
        return false;
    // Writing leaves the position at the end, so it goes back to the start before the browser gets
    // the file.
    page.Begin();
    return browser->ShowFile(&page, "", "htm");
}

// ---------------------------------------------------------------- pages

void PWndApp::ShowHelpIndex(SBrowserCtrl* browser, bool force)
{
    SBrowserCtrl* chosen = ChooseHelpBrowser(browser, force);
    // Unlike OpenHelpPage this has no way round through the system's browser: without a browser in
    // the chosen control nothing is shown.
    if (!chosen || !chosen->HasBrowser())
        return;
    SString index = GetDocsFolder() + "index.htm";
    if (SDisk().IsFile(TextOf(index)))
        chosen->Navigate(TextOf(index), "");
    else
        ShowHelpPage(chosen, HelpTextPage("<p>The help pages are not installed.</p>"));
    FinishHelp(browser, chosen, force);
}

void PWndApp::ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* anchor, bool force)
{
    if (!cls)
        return;
    SString page = GetDocsFolder() + TextOf(HelpClassPageName(cls));
    // A class without an installed page shows nothing and is not counted, so after a help key the
    // index opens instead.
    if (SDisk().IsFile(TextOf(page)))
        OpenHelpPage(browser, force, page, anchor);
}

void PWndApp::ShowClassHelpByName(SBrowserCtrl* browser, const char* className, const char* anchor, bool force)
{
    PApp* app = GetApp();
    PObjectDefinition* cls = app && className ? app->FindDefinitionByName(className) : nullptr;
    if (cls)
        ShowClassHelp(browser, cls, anchor, force);
}

void PWndApp::ShowClassHelpByCode(SBrowserCtrl* browser, ClassTypeCode code, const char* anchor, bool force)
{
    PApp* app = GetApp();
    PObjectDefinition* cls = app ? app->FindDefinitionByTypeCode(code) : nullptr;
    if (cls)
        ShowClassHelp(browser, cls, anchor, force);
}

void PWndApp::ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* member, bool force)
{
    PObjectDefinition* holder = nullptr;
    // The search also covers inherited functions and gives back the class that holds the member.
    // The page is named after that holder, so an inherited member leads to its ancestor's page.
    int row = cls && member && *member ? cls->FindInheritedFunction(&holder, member, 0) : -1;
    if (row < 0 || !holder) {
        SBrowserCtrl* chosen = ChooseHelpBrowser(browser, force);
        if (!chosen || !chosen->HasBrowser())
            return;
        // With no such member the pane is emptied, so that it does not go on showing the page of
        // the member before.
        chosen->Clear();
        FinishHelp(browser, chosen, force);
        return;
    }
    SString page = GetDocsFolder() + TextOf(HelpMemberPageName(holder, row));
    // An installed page comes first; without one the page is built from the holder's definition.
    if (SDisk().IsFile(TextOf(page)))
        OpenHelpPage(browser, force, page, "");
    else
        OpenGeneratedHelpPage(browser, force, HelpMemberPage(holder, row, TextOf(GetDocsFolder())));
}

void PWndApp::ShowMemberHelpByName(SBrowserCtrl* browser, const char* className, const char* member, bool force)
{
    PApp* app = GetApp();
    PObjectDefinition* cls = app && className ? app->FindDefinitionByName(className) : nullptr;
    // An unknown class goes on as null, which empties the pane. ShowClassHelpByName leaves the
    // pane as it is in that case.
    ShowMemberHelp(browser, cls, member, force);
}

// A caller that hands a text wants it seen: the pane opens for it.
void PWndApp::ShowHtmlText(SBrowserCtrl* browser, const char* text)
{
    SBrowserCtrl* chosen = ChooseHelpBrowser(browser, true);
    if (!chosen || !chosen->HasBrowser())
        return;
    if (!text || !*text)
        chosen->Clear();
    else
        ShowHelpPage(chosen, HelpTextPage(text));
    FinishHelp(browser, chosen, true);
}

// ---------------------------------------------------------------- Help and the help bar

void PWndApp::OpenHelp()
{
    SString index = GetDocsFolder() + "index.htm";
    if (!SDisk().IsFile(TextOf(index))) {
        ShowSdkMessageBox(GetHandle(), "The help pages are not installed.", "Mivoka", MB_OK | MB_ICONINFORMATION);
        return;
    }
    StartInShell(TextOf(index));
}

// Gives the pane's page as a file path only if it is the pane's own generated page or lies in the
// documentation folder, and the file exists. Copying, saving and mailing go through here, so other
// local files the pane may show are not taken.
SString PWndApp::GetReadableHelpPage()
{
    if (!m_helpBrowser.GetHandle())
        return SString();
    SString path = m_helpBrowser.GetLocalPath();
    if (path.IsEmpty())
        return SString();
    SString generated = m_helpBrowser.GetPageFile();
    bool ours = !generated.IsEmpty() && path.CompareNoCase(TextOf(generated)) == 0;
    if (!ours && !IsInFolder(path, GetDocsFolder()))
        return SString();
    return SDisk().IsFile(TextOf(path)) ? path : SString();
}

void PWndApp::RunHelpCommand(int id)
{
    if (!m_helpBrowser.GetHandle())
        return;
    switch (id) {
    case 5451: ShowHelpIndex(nullptr, false); break;
    case 5452: m_helpBrowser.GoBack(); break;
    case 5453: m_helpBrowser.GoForward(); break;
    case 5456: m_helpBrowser.PrintPreview(); break;
    default: break;
    }
    // The commands above are finished; the three left work on the shown page and need its file.
    if (id != 5454 && id != 5455 && id != 5457)
        return;
    SString page = GetReadableHelpPage();
    if (page.IsEmpty())
        return;
    if (id == 5454) {
        SFilePath file;
        // The size is checked before the read, so a huge file is never loaded just to be refused.
        if (!file.Open(TextOf(page), false, false, true, true) || file.GetSize() > kMaxCopiedPage)
            return;
        SClipboard::SetText(TextOf(file.Read(-1)));
        return;
    }
    if (id == 5455) {
        SSelector selector;
        selector.SetOwner(GetHandle());
        SStringArray filters;
        filters.Add("Html|*.htm");
        if (selector.SaveFile(0, &filters, nullptr, nullptr, 0, "htm") && !selector.GetSaveFile().IsEmpty())
            SDisk().CopyFile(TextOf(page), TextOf(selector.GetSaveFile()), true);
        return;
    }
    if (!SendMailWithFile("Mivoka", TextOf(page)))
        ShowSdkMessageBox(GetHandle(), "No mail program is available.", "Mivoka", MB_OK | MB_ICONWARNING);
}
