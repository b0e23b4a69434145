// Installs a PostScript printer on the port FILE: as the default printer of
// the Wine prefix it runs in, for the tests that print into files. The
// driver's description file is the generic one that Wine's spooler carries
// among its resources.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kPrinterName[] = "Mivoka Test PostScript";
const char kDriverName[] = "Mivoka Test PS Driver";

// The data points into the loaded module and is not a copy, so it is valid only while the module
// stays loaded. WriteDescription keeps it loaded.
struct Found {
    const char* data = nullptr;
    DWORD size = 0;
};

// Recognises the description by its first ten bytes, whatever its type or name. It returns TRUE
// even after a match, so the search goes on and a later match replaces an earlier one.
BOOL CALLBACK CheckResource(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found)
{
    HRSRC resource = FindResourceA(module, name, type);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    DWORD size = resource ? SizeofResource(module, resource) : 0;
    // The size is tested first, so memcmp never reads past a short resource.
    if (data && size > 10 && memcmp(data, "*PPD-Adobe", 10) == 0) {
        reinterpret_cast<Found*>(found)->data = data;
        reinterpret_cast<Found*>(found)->size = size;
    }
    return TRUE;
}

// The resource's type is not known beforehand, so the names of every type are searched; found is
// passed through to CheckResource.
BOOL CALLBACK CheckType(HMODULE module, LPSTR type, LONG_PTR found)
{
    EnumResourceNamesA(module, type, CheckResource, found);
    return TRUE;
}

bool WriteDescription(const std::string& path)
{
    // As a data file the module is mapped for its resources without its code being run.
    HMODULE spooler = LoadLibraryExA("winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    Found found;
    if (spooler)
        EnumResourceTypesA(spooler, CheckType, (LONG_PTR)&found);
    if (!found.data)
        return false;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, found.data, found.size, &written, nullptr) && written == found.size;
    // CloseHandle stands first so that the file is closed even after a failed write.
    return CloseHandle(file) && ok;
}

}  // namespace

// The order is fixed: the driver needs its description file, the printer names the driver, and
// only an existing printer can become the default. The first failure ends the program with 1 and
// leaves the earlier steps in place.
int main()
{
    char folder[MAX_PATH];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, (BYTE*)folder, sizeof folder, &needed)) {
        printf("no driver folder\n");
        return 1;
    }
    // The result is ignored because the folder may exist already; if it cannot be made, writing
    // the description fails next.
    CreateDirectoryA(folder, nullptr);
    if (!WriteDescription(std::string(folder) + "\\mivoka_test.ppd")) {
        printf("no PostScript description\n");
        return 1;
    }
    DRIVER_INFO_3A driver;
    ZeroMemory(&driver, sizeof driver);
    driver.cVersion = 3;
    driver.pName = const_cast<char*>(kDriverName);
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>("mivoka_test.ppd");
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    driver.pDefaultDataType = const_cast<char*>("RAW");
    if (!AddPrinterDriverExA(nullptr, 3, (BYTE*)&driver, APD_COPY_NEW_FILES)) {
        printf("driver not added: %lu\n", GetLastError());
        return 1;
    }
    PRINTER_INFO_2A printer;
    ZeroMemory(&printer, sizeof printer);
    printer.pPrinterName = const_cast<char*>(kPrinterName);
    printer.pPortName = const_cast<char*>("FILE:");
    printer.pDriverName = const_cast<char*>(kDriverName);
    // With "wineps" as print processor the document cannot end.
    printer.pPrintProcessor = const_cast<char*>("winprint");
    printer.pDatatype = const_cast<char*>("RAW");
    printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE added = AddPrinterA(nullptr, 2, (BYTE*)&printer);
    if (!added) {
        printf("printer not added: %lu\n", GetLastError());
        return 1;
    }
    // Closes only the handle; the printer stays installed.
    ClosePrinter(added);
    if (!SetDefaultPrinterA(kPrinterName)) {
        printf("not the default printer\n");
        return 1;
    }
    printf("printer added\n");
    return 0;
}
