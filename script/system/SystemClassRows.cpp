/*
 * Registers the built-in script classes of this folder, from Clipboard at position 2 to
 * SocketClient at 57, by handing one constant table to AddBuiltinClasses. A row ties a class name
 * and type code to the factory that makes an instance and to the member table the class gives
 * through GetMembers and GetMemberCount. The class headers are needed because the rows name static
 * functions of those classes; no behaviour of theirs lives here. Array index and position are
 * different numbers, since the positions have gaps: Printer is the eighth row but holds position
 * 10.
 */
#include "SystemClassRows.h"

#include "BuiltinClasses.h"
#include "PObjAppCom.h"
#include "PObjClipboard.h"
#include "PObjCursor.h"
#include "PObjDisk.h"
#include "PObjFile.h"
#include "PObjFont.h"
#include "PObjHttpServer.h"
#include "PObjImage.h"
#include "PObjImageList.h"
#include "PObjIni.h"
#include "PObjKeyboard.h"
#include "PObjMailMsg.h"
#include "PObjMailPop.h"
#include "PObjMailSmtp.h"
#include "PObjMenu.h"
#include "PObjMouse.h"
#include "PObjNetwork.h"
#include "PObjPaint.h"
#include "PObjPrinter.h"
#include "PObjRegistry.h"
#include "PObjSelector.h"
#include "PObjSocket.h"
#include "PObjSocketClient.h"
#include "PObjSystem.h"
#include "PObjThread.h"
#include "PObjTimer.h"
#include "PObjWave.h"

namespace {

// position, name, type code, category, control index, creatable, pseudo
// class, factory, constants, member table. Positions and codes are part of
// the stored-program format: never change one.
const PBuiltinClass kRows[] = {
    {  2, "Clipboard",    0x02434C50,  1, -1, true , false, PObjClipboard::NewInstance, nullptr, PObjClipboard::GetMembers(), PObjClipboard::GetMemberCount()},  // CLP
    {  3, "Registry",     0x02524547,  1, -1, true , false, PObjRegistry::NewInstance, PObjRegistry::DefineConstants, PObjRegistry::GetMembers(), PObjRegistry::GetMemberCount()},  // REG
    {  4, "System",       0x02535953,  1, -1, true , false, PObjSystem::NewInstance, PObjSystem::DefineConstants, PObjSystem::GetMembers(), PObjSystem::GetMemberCount()},  // SYS
    {  5, "AppCom",       0x02434F4D,  2, -1, true , false, PObjAppCom::NewInstance, nullptr, PObjAppCom::GetMembers(), PObjAppCom::GetMemberCount()},  // COM
    {  6, "Keyboard",     0x024B4559,  2, -1, true , false, PObjKeyboard::NewInstance, PObjKeyboard::DefineConstants, PObjKeyboard::GetMembers(), PObjKeyboard::GetMemberCount()},  // KEY
    {  7, "Menu",         0x024D4E55,  2, -1, true , false, PObjMenu::NewInstance, nullptr, PObjMenu::GetMembers(), PObjMenu::GetMemberCount()},  // MNU
    {  8, "Mouse",        0x024D4F55,  2, -1, true , false, PObjMouse::NewInstance, nullptr, PObjMouse::GetMembers(), PObjMouse::GetMemberCount()},  // MOU
    { 10, "Printer",      0x02505249,  7, -1, true , false, PObjPrinter::NewInstance, nullptr, PObjPrinter::GetMembers(), PObjPrinter::GetMemberCount()},  // PRI
    { 11, "Selector",     0x0253454C,  2, -1, true , false, PObjSelector::NewInstance, nullptr, PObjSelector::GetMembers(), PObjSelector::GetMemberCount()},  // SEL
    { 12, "Thread",       0x02544844,  2, -1, true , false, PObjThread::NewInstance, nullptr, PObjThread::GetMembers(), PObjThread::GetMemberCount()},  // THD
    { 13, "Timer",        0x0254494D,  2, -1, true , false, PObjTimer::NewInstance, PObjTimer::DefineConstants, PObjTimer::GetMembers(), PObjTimer::GetMemberCount()},  // TIM
    { 38, "Disk",         0x0244534B,  6, -1, true , false, PObjDisk::NewInstance, PObjDisk::DefineConstants, PObjDisk::GetMembers(), PObjDisk::GetMemberCount()},  // DSK
    { 39, "File",         0x0246494C,  6, -1, true , false, PObjFile::NewInstance, nullptr, PObjFile::GetMembers(), PObjFile::GetMemberCount()},  // FIL
    { 40, "Ini",          0x02494E49,  6, -1, true , false, PObjIni::NewInstance, nullptr, PObjIni::GetMembers(), PObjIni::GetMemberCount()},  // INI
    { 42, "Cursor",       0x02435552,  2, -1, true , false, PObjCursor::NewInstance, PObjCursor::DefineConstants, PObjCursor::GetMembers(), PObjCursor::GetMemberCount()},  // CUR
    { 43, "Font",         0x02464E54,  7, -1, true , false, PObjFont::NewInstance, PObjFont::DefineConstants, PObjFont::GetMembers(), PObjFont::GetMemberCount()},  // FNT
    { 44, "Image",        0x02494D47,  7, -1, true , false, PObjImage::NewInstance, PObjImage::DefineConstants, PObjImage::GetMembers(), PObjImage::GetMemberCount()},  // IMG
    { 45, "ImageList",    0x02494C53,  7, -1, true , false, PObjImageList::NewInstance, nullptr, PObjImageList::GetMembers(), PObjImageList::GetMemberCount()},  // ILS
    { 47, "Paint",        0x02504E54,  7, -1, true , false, PObjPaint::NewInstance, PObjPaint::DefineConstants, PObjPaint::GetMembers(), PObjPaint::GetMemberCount()},  // PNT
    { 49, "Wave",         0x02574156,  7, -1, true , false, PObjWave::NewInstance, nullptr, PObjWave::GetMembers(), PObjWave::GetMemberCount()},  // WAV
    { 50, "HttpServer",   0x02485450,  8, -1, true , false, PObjHttpServer::NewInstance, nullptr, PObjHttpServer::GetMembers(), PObjHttpServer::GetMemberCount()},  // HTP
    { 51, "MailMsg",      0x024D4131,  8, -1, true , false, PObjMailMsg::NewInstance, PObjMailMsg::DefineConstants, PObjMailMsg::GetMembers(), PObjMailMsg::GetMemberCount()},  // MA1
    { 52, "MailPop",      0x024D4132,  8, -1, true , false, PObjMailPop::NewInstance, nullptr, PObjMailPop::GetMembers(), PObjMailPop::GetMemberCount()},  // MA2
    { 53, "MailSmtp",     0x024D4133,  8, -1, true , false, PObjMailSmtp::NewInstance, nullptr, PObjMailSmtp::GetMembers(), PObjMailSmtp::GetMemberCount()},  // MA3
    { 54, "Network",      0x024E4554,  8, -1, true , false, PObjNetwork::NewInstance, PObjNetwork::DefineConstants, PObjNetwork::GetMembers(), PObjNetwork::GetMemberCount()},  // NET
    { 55, "Socket",       0x0253434B,  8, -1, true , false, PObjSocket::NewInstance, nullptr, PObjSocket::GetMembers(), PObjSocket::GetMemberCount()},  // SCK
    { 56, "SocketServer", 0x02535256,  8, -1, true , false, PObjSocketServer::NewInstance, nullptr, PObjSocketServer::GetMembers(), PObjSocketServer::GetMemberCount()},  // SRV
    { 57, "SocketClient", 0x02434C54,  8, -1, true , false, PObjSocketClient::NewInstance, nullptr, PObjSocketClient::GetMembers(), PObjSocketClient::GetMemberCount()},  // CLT
};

}  // namespace

void AddSystemClasses()
{
    // The count is worked out from the array, so adding or removing a row needs no second edit:
    // the 28 rows here give 28. This holds only while kRows is a real array in this scope, not a
    // pointer. The table has static storage, so its address stays good for the whole run. Its
    // member columns come from function calls; unless the compiler can evaluate those as
    // constants, the rows are filled during static initialization, and a call from another source
    // file's static initializer could come before that and find them still zero.
    AddBuiltinClasses(kRows, (int)(sizeof(kRows) / sizeof(kRows[0])));
}
