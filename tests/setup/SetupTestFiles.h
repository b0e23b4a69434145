// Files and folders of the setup tests: the setups the Python writer made,
// reading and hashing trees, and opening a setup as the stub does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace setuptest {

// The folder of the written setups (a ctest fixture runs make_setups.py).
std::string CasesFolder();
std::string CaseFile(const std::string& name);

std::string ReadAll(const std::string& path);
bool WriteAll(const std::string& path, const std::string& bytes);

// Every file and folder under folder (relative names, "/" after folders),
// sorted; with contents folded into a hash when hashed.
std::vector<std::string> ListTree(const std::string& folder);
std::string HashTree(const std::string& folder);

// A fresh empty folder (ends with a backslash).
std::string FreshFolder(const std::string& path);

// Opens a file for reading as the stub opens itself.
HANDLE OpenForCheck(const std::string& path);

std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

}  // namespace setuptest
