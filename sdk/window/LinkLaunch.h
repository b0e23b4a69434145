// Opening links clicked in text views. Text shown to the user may name
// anything, so only web and mail addresses are opened without the owner's
// consent; every shell launch goes through one replaceable function.
#pragma once

// Launches target with the shell verb and parameters (null or empty: none),
// shown normally; true when the shell accepted it.
typedef bool (*SShellLauncher)(const char* verb, const char* target, const char* parameters);

// Replaces the launcher (null restores the shell's own); answers the old one.
SShellLauncher SetShellLauncher(SShellLauncher launcher);
bool LaunchShell(const char* verb, const char* target, const char* parameters = nullptr);

// "http:", "https:", "ftp:" or "mailto:" (any case), or a plain e-mail address.
bool IsWebOrMailLink(const char* text);
bool IsMailAddress(const char* text);
// Opens a web address as it is and a plain e-mail address as "mailto:" and
// the address; anything else is refused (false, nothing started).
bool OpenLink(const char* text);
