#include "BuiltinClasses.h"

#include "PObjBasicValues.h"
#include "PObjDll.h"
#include "PObjGlobal.h"
#include "PObjArray.h"
#include "PObjMoney.h"
#include "PObjNumberArrays.h"
#include "PObjStringArray.h"
#include "PObjTable.h"
#include "PObjUndoRedo.h"

#include "PObjColor.h"
#include "PObjMath.h"
#include "PObjPath.h"
#include "PObjPoint.h"
#include "PObjRectangle.h"
#include "PObjTriangle.h"
#include "PObjVector.h"
#include "PObjXml.h"

#include "PObjClipboard.h"
#include "PObjCursor.h"
#include "PObjDisk.h"
#include "PObjFile.h"
#include "PObjFont.h"
#include "PObjImage.h"
#include "PObjImageList.h"
#include "PObjIni.h"
#include "PObjKeyboard.h"
#include "PObjMenu.h"
#include "PObjMouse.h"
#include "PObjPaint.h"
#include "PObjPrinter.h"
#include "PObjAppCom.h"
#include "PObjHttpServer.h"
#include "PObjMailMsg.h"
#include "PObjMailPop.h"
#include "PObjMailSmtp.h"
#include "PObjNetwork.h"
#include "PObjSocket.h"
#include "PObjSocketClient.h"
#include "PObjRegistry.h"
#include "PObjSelector.h"
#include "PObjSystem.h"
#include "PObjThread.h"
#include "PObjTimer.h"
#include "PObjWave.h"

#include "PObjBinary.h"
#include "PObjBrowser.h"
#include "PObjCheck.h"
#include "PObjCombo.h"
#include "PObjEdit.h"
#include "PObjFlash.h"
#include "PObjGroup.h"
#include "PObjGui.h"
#include "PObjLabel.h"
#include "PObjLcd.h"
#include "PObjImageEditor.h"
#include "PObjLevel.h"
#include "PObjList.h"
#include "PObjMediaPlayer.h"
#include "PObjExList.h"
#include "PObjRichEdit.h"
#include "PObjTab.h"
#include "PObjPanel.h"
#include "PObjProgress.h"
#include "PObjProperty.h"
#include "PObjRadio.h"
#include "PObjScroll.h"
#include "PObjSlider.h"
#include "PObjSplash.h"
#include "PObjSplitter.h"
#include "PObjSpread.h"
#include "PObjStatic.h"
#include "PObjTabDoc.h"
#include "PObjToolBar.h"
#include "PObjTrayIcon.h"
#include "PObjTree.h"
#include "PObjWaveEditor.h"
#include "PObjVersetta.h"
#include "PObjButton.h"
#include "PObjControl.h"
#include "PObjDialog.h"
#include "PObjWindow.h"

namespace {

// name, type code, category, control index, creatable, pseudo class,
// factory, constants, member table; the comment gives the position and the
// code's three letters.
const PBuiltinClass kBuiltinClasses[] = {
    {"Global",       0x01474C42,  0, -1, false, false, PObjGlobal::NewInstance, PObjGlobal::DefineConstants, PObjGlobal::Members, PObjGlobal::MEMBER_COUNT},  // 0 GLB
    {"Void",         0x02564F49,  0, -1, true , true , nullptr, nullptr, nullptr, 0},  // 1 VOI
    {"Clipboard",    0x02434C50,  1, -1, true , false, PObjClipboard::NewInstance, nullptr, PObjClipboard::GetMembers(), PObjClipboard::GetMemberCount()},  // 2 CLP
    {"Registry",     0x02524547,  1, -1, true , false, PObjRegistry::NewInstance, PObjRegistry::DefineConstants, PObjRegistry::GetMembers(), PObjRegistry::GetMemberCount()},  // 3 REG
    {"System",       0x02535953,  1, -1, true , false, PObjSystem::NewInstance, PObjSystem::DefineConstants, PObjSystem::GetMembers(), PObjSystem::GetMemberCount()},  // 4 SYS
    {"AppCom",       0x02434F4D,  2, -1, true , false, PObjAppCom::NewInstance, nullptr, PObjAppCom::GetMembers(), PObjAppCom::GetMemberCount()},  // 5 COM
    {"Keyboard",     0x024B4559,  2, -1, true , false, PObjKeyboard::NewInstance, PObjKeyboard::DefineConstants, PObjKeyboard::GetMembers(), PObjKeyboard::GetMemberCount()},  // 6 KEY
    {"Menu",         0x024D4E55,  2, -1, true , false, PObjMenu::NewInstance, nullptr, PObjMenu::GetMembers(), PObjMenu::GetMemberCount()},  // 7 MNU
    {"Mouse",        0x024D4F55,  2, -1, true , false, PObjMouse::NewInstance, nullptr, PObjMouse::GetMembers(), PObjMouse::GetMemberCount()},  // 8 MOU
    {"Pointer",      0x02505452,  0, -1, true , true , nullptr, nullptr, nullptr, 0},  // 9 PTR
    {"Printer",      0x02505249,  7, -1, true , false, PObjPrinter::NewInstance, nullptr, PObjPrinter::GetMembers(), PObjPrinter::GetMemberCount()},  // 10 PRI
    {"Selector",     0x0253454C,  2, -1, true , false, PObjSelector::NewInstance, nullptr, PObjSelector::GetMembers(), PObjSelector::GetMemberCount()},  // 11 SEL
    {"Thread",       0x02544844,  2, -1, true , false, PObjThread::NewInstance, nullptr, PObjThread::GetMembers(), PObjThread::GetMemberCount()},  // 12 THD
    {"Timer",        0x0254494D,  2, -1, true , false, PObjTimer::NewInstance, PObjTimer::DefineConstants, PObjTimer::GetMembers(), PObjTimer::GetMemberCount()},  // 13 TIM
    {"TrayIcon",     0x02545241,  2, -1, true , false, PObjTrayIcon::NewInstance, nullptr, PObjTrayIcon::GetMembers(), PObjTrayIcon::GetMemberCount()},  // 14 TRA
    {"UndoRedo",     0x02554E44,  2, -1, true , false, PObjUndoRedo::NewInstance, nullptr, PObjUndoRedo::GetMembers(), PObjUndoRedo::GetMemberCount()},  // 15 UND
    {"Color",        0x02434C52,  3, -1, true , false, PObjColor::NewInstance, PObjColor::DefineConstants, PObjColor::GetMembers(), PObjColor::GetMemberCount()},  // 16 CLR
    {"Float",        0x02464C54,  3, -1, true , false, PObjFloat::NewInstance, nullptr, PObjFloat::GetMembers(), PObjFloat::GetMemberCount()},  // 17 FLT
    {"Integer",      0x02494E54,  3, -1, true , false, PObjInt::NewInstance, nullptr, PObjInt::GetMembers(), PObjInt::GetMemberCount()},  // 18 INT
    {"Money",        0x024D4F4E,  3, -1, true , false, PObjMoney::NewInstance, nullptr, PObjMoney::GetMembers(), PObjMoney::GetMemberCount()},  // 19 MON
    {"Path",         0x02505448,  3, -1, true , false, PObjPath::NewInstance, PObjPath::DefineConstants, PObjPath::GetMembers(), PObjPath::GetMemberCount()},  // 20 PTH
    {"String",       0x02535452,  3, -1, true , false, PObjString::NewInstance, PObjString::DefineConstants, PObjString::GetMembers(), PObjString::GetMemberCount()},  // 21 STR
    {"UniString",    0x02554E49,  3, -1, true , false, PObjUniString::NewInstance, PObjUniString::DefineConstants, PObjUniString::GetMembers(), PObjUniString::GetMemberCount()},  // 22 UNI
    {"Table",        0x0254424C,  3, -1, true , false, PObjTable::NewInstance, nullptr, PObjTable::GetMembers(), PObjTable::GetMemberCount()},  // 23 TBL
    {"Value",        0x0256414C,  3, -1, true , false, PObjValue::NewInstance, nullptr, PObjValue::GetMembers(), PObjValue::GetMemberCount()},  // 24 VAL
    {"Array",        0x02415220,  4, -1, true , false, PObjArray::NewInstance, nullptr, PObjArray::GetMembers(), PObjArray::GetMemberCount()},  // 25 AR 
    {"FloatArray",   0x02415246,  4, -1, true , false, PObjFloatArray::NewInstance, nullptr, PObjFloatArray::GetMembers(), PObjFloatArray::GetMemberCount()},  // 26 ARF
    {"IntegerArray", 0x02415249,  4, -1, true , false, PObjIntegerArray::NewInstance, nullptr, PObjIntegerArray::GetMembers(), PObjIntegerArray::GetMemberCount()},  // 27 ARI
    {"StringArray",  0x02415253,  4, -1, true , false, PObjStringArray::NewInstance, nullptr, PObjStringArray::GetMembers(), PObjStringArray::GetMemberCount()},  // 28 ARS
    {"Math",         0x024D5448,  5, -1, true , false, PObjMath::NewInstance, PObjMath::DefineConstants, PObjMath::GetMembers(), PObjMath::GetMemberCount()},  // 29 MTH
    {"Point",        0x02505431,  5, -1, true , false, PObjPoint::NewInstance, nullptr, PObjPoint::GetMembers(), PObjPoint::GetMemberCount()},  // 30 PT1
    {"Rectangle",    0x02524331,  5, -1, true , false, PObjRectangle::NewInstance, nullptr, PObjRectangle::GetMembers(), PObjRectangle::GetMemberCount()},  // 31 RC1
    {"Size",         0x02535A31,  5, -1, true , false, PObjSize::NewInstance, nullptr, PObjSize::GetMembers(), PObjSize::GetMemberCount()},  // 32 SZ1
    {"Rectangle2D",  0x02524332,  5, -1, true , false, PObjRectangle2D::NewInstance, nullptr, PObjRectangle2D::GetMembers(), PObjRectangle2D::GetMemberCount()},  // 33 RC2
    {"Triangle2D",   0x02545232,  5, -1, true , false, PObjTriangle2D::NewInstance, nullptr, PObjTriangle2D::GetMembers(), PObjTriangle2D::GetMemberCount()},  // 34 TR2
    {"Triangle3D",   0x02545233,  5, -1, true , false, PObjTriangle3D::NewInstance, nullptr, PObjTriangle3D::GetMembers(), PObjTriangle3D::GetMemberCount()},  // 35 TR3
    {"Vector2D",     0x02564532,  5, -1, true , false, PObjVector2D::NewInstance, nullptr, PObjVector2D::GetMembers(), PObjVector2D::GetMemberCount()},  // 36 VE2
    {"Vector3D",     0x02564533,  5, -1, true , false, PObjVector3D::NewInstance, nullptr, PObjVector3D::GetMembers(), PObjVector3D::GetMemberCount()},  // 37 VE3
    {"Disk",         0x0244534B,  6, -1, true , false, PObjDisk::NewInstance, PObjDisk::DefineConstants, PObjDisk::GetMembers(), PObjDisk::GetMemberCount()},  // 38 DSK
    {"File",         0x0246494C,  6, -1, true , false, PObjFile::NewInstance, nullptr, PObjFile::GetMembers(), PObjFile::GetMemberCount()},  // 39 FIL
    {"Ini",          0x02494E49,  6, -1, true , false, PObjIni::NewInstance, nullptr, PObjIni::GetMembers(), PObjIni::GetMemberCount()},  // 40 INI
    {"Xml",          0x02584D4C,  6, -1, true , false, PObjXml::NewInstance, PObjXml::DefineConstants, PObjXml::GetMembers(), PObjXml::GetMemberCount()},  // 41 XML
    {"Cursor",       0x02435552,  2, -1, true , false, PObjCursor::NewInstance, PObjCursor::DefineConstants, PObjCursor::GetMembers(), PObjCursor::GetMemberCount()},  // 42 CUR
    {"Font",         0x02464E54,  7, -1, true , false, PObjFont::NewInstance, PObjFont::DefineConstants, PObjFont::GetMembers(), PObjFont::GetMemberCount()},  // 43 FNT
    {"Image",        0x02494D47,  7, -1, true , false, PObjImage::NewInstance, PObjImage::DefineConstants, PObjImage::GetMembers(), PObjImage::GetMemberCount()},  // 44 IMG
    {"ImageList",    0x02494C53,  7, -1, true , false, PObjImageList::NewInstance, nullptr, PObjImageList::GetMembers(), PObjImageList::GetMemberCount()},  // 45 ILS
    {"MediaPlayer",  0x02574D50, 10, 18, true , false, PObjMediaPlayer::NewInstance, nullptr, PObjMediaPlayer::GetMembers(), PObjMediaPlayer::GetMemberCount()},  // 46 WMP
    {"Paint",        0x02504E54,  7, -1, true , false, PObjPaint::NewInstance, PObjPaint::DefineConstants, PObjPaint::GetMembers(), PObjPaint::GetMemberCount()},  // 47 PNT
    {"Splash",       0x0253504C,  7, -1, true , false, PObjSplash::NewInstance, PObjSplash::DefineConstants, PObjSplash::GetMembers(), PObjSplash::GetMemberCount()},  // 48 SPL
    {"Wave",         0x02574156,  7, -1, true , false, PObjWave::NewInstance, nullptr, PObjWave::GetMembers(), PObjWave::GetMemberCount()},  // 49 WAV
    {"HttpServer",   0x02485450,  8, -1, true , false, PObjHttpServer::NewInstance, nullptr, PObjHttpServer::GetMembers(), PObjHttpServer::GetMemberCount()},  // 50 HTP
    {"MailMsg",      0x024D4131,  8, -1, true , false, PObjMailMsg::NewInstance, PObjMailMsg::DefineConstants, PObjMailMsg::GetMembers(), PObjMailMsg::GetMemberCount()},  // 51 MA1
    {"MailPop",      0x024D4132,  8, -1, true , false, PObjMailPop::NewInstance, nullptr, PObjMailPop::GetMembers(), PObjMailPop::GetMemberCount()},  // 52 MA2
    {"MailSmtp",     0x024D4133,  8, -1, true , false, PObjMailSmtp::NewInstance, nullptr, PObjMailSmtp::GetMembers(), PObjMailSmtp::GetMemberCount()},  // 53 MA3
    {"Network",      0x024E4554,  8, -1, true , false, PObjNetwork::NewInstance, PObjNetwork::DefineConstants, PObjNetwork::GetMembers(), PObjNetwork::GetMemberCount()},  // 54 NET
    {"Socket",       0x0253434B,  8, -1, true , false, PObjSocket::NewInstance, nullptr, PObjSocket::GetMembers(), PObjSocket::GetMemberCount()},  // 55 SCK
    {"SocketServer", 0x02535256,  8, -1, true , false, PObjSocketServer::NewInstance, nullptr, PObjSocketServer::GetMembers(), PObjSocketServer::GetMemberCount()},  // 56 SRV
    {"SocketClient", 0x02434C54,  8, -1, true , false, PObjSocketClient::NewInstance, nullptr, PObjSocketClient::GetMembers(), PObjSocketClient::GetMemberCount()},  // 57 CLT
    {"Dialog",       0x02444C47,  2,  0, true , false, PObjDialog::NewInstance, nullptr, PObjDialog::GetMembers(), PObjDialog::GetMemberCount()},  // 58 DLG
    {"Control",      0x02435452, 10, -1, false, false, PObjControl::NewInstance, nullptr, PObjControl::GetMembers(), PObjControl::GetMemberCount()},  // 59 CTR
    {"Binary",       0x0242494E, 10,  1, true , false, PObjBinary::NewInstance, nullptr, PObjBinary::GetMembers(), PObjBinary::GetMemberCount()},  // 60 BIN
    {"Browser",      0x02425257, 10,  2, true , false, PObjBrowser::NewInstance, nullptr, PObjBrowser::GetMembers(), PObjBrowser::GetMemberCount()},  // 61 BRW
    {"Button",       0x0242544E, 10,  3, true , false, PObjButton::NewInstance, nullptr, PObjButton::GetMembers(), PObjButton::GetMemberCount()},  // 62 BTN
    {"Check",        0x0243484B, 10,  4, true , false, PObjCheck::NewInstance, PObjCheck::DefineConstants, PObjCheck::GetMembers(), PObjCheck::GetMemberCount()},  // 63 CHK
    {"Versetta",     0x02565253, 10,  5, true , false, PObjVersetta::NewInstance, nullptr, PObjVersetta::GetMembers(), PObjVersetta::GetMemberCount()},  // 64 VRS
    {"Combo",        0x02434258, 10,  6, true , false, PObjCombo::NewInstance, nullptr, PObjCombo::GetMembers(), PObjCombo::GetMemberCount()},  // 65 CBX
    {"Edit",         0x02454454, 10,  7, true , false, PObjEdit::NewInstance, nullptr, PObjEdit::GetMembers(), PObjEdit::GetMemberCount()},  // 66 EDT
    {"ExList",       0x02454C49, 10,  8, true , false, PObjExList::NewInstance, PObjExList::DefineConstants, PObjExList::GetMembers(), PObjExList::GetMemberCount()},  // 67 ELI
    {"Flash",        0x02535746, 10,  9, true , false, PObjFlash::NewInstance, nullptr, PObjFlash::GetMembers(), PObjFlash::GetMemberCount()},  // 68 SWF
    {"Group",        0x02475250, 10, 10, true , false, PObjGroup::NewInstance, nullptr, PObjGroup::GetMembers(), PObjGroup::GetMemberCount()},  // 69 GRP
    {"Gui",          0x02475549, 10, 11, true , false, PObjGui::NewInstance, PObjGui::DefineConstants, PObjGui::GetMembers(), PObjGui::GetMemberCount()},  // 70 GUI
    {"Label",        0x024C4142, 10, 13, true , false, PObjLabel::NewInstance, nullptr, PObjLabel::GetMembers(), PObjLabel::GetMemberCount()},  // 71 LAB
    {"Lcd",          0x024C4344, 10, 14, true , false, PObjLcd::NewInstance, nullptr, PObjLcd::GetMembers(), PObjLcd::GetMemberCount()},  // 72 LCD
    {"Level",        0x024C564C, 10, 15, true , false, PObjLevel::NewInstance, nullptr, PObjLevel::GetMembers(), PObjLevel::GetMemberCount()},  // 73 LVL
    {"List",         0x024C4953, 10, 16, true , false, PObjList::NewInstance, nullptr, PObjList::GetMembers(), PObjList::GetMemberCount()},  // 74 LIS
    {"Media",        0x024D4544, 10, 17, true , false, nullptr, nullptr, nullptr, 0},  // 75 MED
    {"Panel",        0x02504E4C, 10, 19, true , false, PObjPanel::NewInstance, nullptr, PObjPanel::GetMembers(), PObjPanel::GetMemberCount()},  // 76 PNL
    {"Progress",     0x02505247, 10, 20, true , false, PObjProgress::NewInstance, nullptr, PObjProgress::GetMembers(), PObjProgress::GetMemberCount()},  // 77 PRG
    {"Property",     0x02505254, 10, 21, true , false, PObjProperty::NewInstance, PObjProperty::DefineConstants, PObjProperty::GetMembers(), PObjProperty::GetMemberCount()},  // 78 PRT
    {"Radio",        0x02524144, 10, 22, true , false, PObjRadio::NewInstance, nullptr, PObjRadio::GetMembers(), PObjRadio::GetMemberCount()},  // 79 RAD
    {"RichEdit",     0x02524544, 10, 23, true , false, PObjRichEdit::NewInstance, nullptr, PObjRichEdit::GetMembers(), PObjRichEdit::GetMemberCount()},  // 80 RED
    {"Scroll",       0x02534352, 10, 24, true , false, PObjScroll::NewInstance, nullptr, PObjScroll::GetMembers(), PObjScroll::GetMemberCount()},  // 81 SCR
    {"Slider",       0x02534C44, 10, 25, true , false, PObjSlider::NewInstance, nullptr, PObjSlider::GetMembers(), PObjSlider::GetMemberCount()},  // 82 SLD
    {"Splitter",     0x02535054, 10, 26, true , false, PObjSplitter::NewInstance, nullptr, PObjSplitter::GetMembers(), PObjSplitter::GetMemberCount()},  // 83 SPT
    {"Spread",       0x02535052, 10, 27, true , false, PObjSpread::NewInstance, nullptr, PObjSpread::GetMembers(), PObjSpread::GetMemberCount()},  // 84 SPR
    {"Static",       0x02535443, 10, 28, true , false, PObjStatic::NewInstance, nullptr, PObjStatic::GetMembers(), PObjStatic::GetMemberCount()},  // 85 STC
    {"Tab",          0x02544142, 10, 29, true , false, PObjTab::NewInstance, nullptr, PObjTab::GetMembers(), PObjTab::GetMemberCount()},  // 86 TAB
    {"TabDoc",       0x02544443, 10, 30, true , false, PObjTabDoc::NewInstance, nullptr, PObjTabDoc::GetMembers(), PObjTabDoc::GetMemberCount()},  // 87 TDC
    {"ToolBar",      0x02544F42, 10, 31, true , false, PObjToolBar::NewInstance, nullptr, PObjToolBar::GetMembers(), PObjToolBar::GetMemberCount()},  // 88 TOB
    {"Tree",         0x02545245, 10, 32, true , false, PObjTree::NewInstance, nullptr, PObjTree::GetMembers(), PObjTree::GetMemberCount()},  // 89 TRE
    {"Window",       0x02574E44, 10, 34, true , false, PObjWindow::NewInstance, nullptr, PObjWindow::GetMembers(), PObjWindow::GetMemberCount()},  // 90 WND
    {"ImageEditor",  0x02454431, 11, 12, true , false, PObjImageEditor::NewInstance, nullptr, PObjImageEditor::GetMembers(), PObjImageEditor::GetMemberCount()},  // 91 ED1
    {"WaveEditor",   0x02454432, 11, 33, true , false, PObjWaveEditor::NewInstance, nullptr, PObjWaveEditor::GetMembers(), PObjWaveEditor::GetMemberCount()},  // 92 ED2
    {"Dll",          0x02444C4C, 12, -1, true , false, PObjDll::NewInstance, PObjDll::DefineConstants, PObjDll::Members, PObjDll::MEMBER_COUNT},  // 93 DLL
    {"Dx",           0x02334458,  9, -1, true , false, nullptr, nullptr, nullptr, 0},  // 94 3DX
    {"DxCamera",     0x02334341,  9, -1, false, false, nullptr, nullptr, nullptr, 0},  // 95 3CA
    {"DxEntity",     0x0233454E,  9, -1, false, false, nullptr, nullptr, nullptr, 0},  // 96 3EN
    {"DxBlob",       0x02334242,  9, -1, false, false, nullptr, nullptr, nullptr, 0},  // 97 3BB
    {"DxTexture",    0x02335458,  9, -1, false, false, nullptr, nullptr, nullptr, 0},  // 98 3TX
    {"DxSprite",     0x02335350,  9, -1, false, false, nullptr, nullptr, nullptr, 0},  // 99 3SP
    {"DxText",       0x02335454,  9, -1, false, false, nullptr, nullptr, nullptr, 0},  // 100 3TT
    {"DxParticle",   0x02335041,  9, -1, false, false, nullptr, nullptr, nullptr, 0},  // 101 3PA
    {"DxTrigger",    0x02335452,  9, -1, false, false, nullptr, nullptr, nullptr, 0},  // 102 3TR
    {"DxState",      0x02335354,  9, -1, true , false, nullptr, nullptr, nullptr, 0},  // 103 3ST
};

const int kTableSize = (int)(sizeof(kBuiltinClasses) / sizeof(kBuiltinClasses[0]));
const int kDirect3DClasses = 10;

}  // namespace

const PBuiltinClass* GetBuiltinClasses()
{
    return kBuiltinClasses;
}

int GetBuiltinClassTableSize()
{
    return kTableSize;
}

int GetRegisteredBuiltinCount()
{
#if MIVOKA_DIAGNOSTIC || MIVOKA_DIRECT3D
    return kTableSize;
#else
    return kTableSize - kDirect3DClasses;
#endif
}

void DefineBuiltinClass(PObjectDefinition* definition, const PBuiltinClass& row)
{
    definition->SetFactory(row.factory);
    definition->SetCategory(row.category);
    definition->SetTypeCode(row.typeCode);
    definition->SetControlIndex(row.controlIndex);
    definition->SetName(row.name);
    // Every class that wraps a designer control (index 0 is the dialog
    // itself) is made of a "Control" part and its own.
    if (row.controlIndex > 0)
        definition->SetBaseName("Control");
    if (!row.creatable)
        definition->SetNotCreatable();
    if (row.defineConstants)
        row.defineConstants(definition);
    definition->AddIdConstant();
}
