// The setup of a built project version: a copy of the setup stub followed
// by the payload (the application's texts, the installation choices and the
// executables of the version's release folder). Window-free: the IDE's Make
// Setup command shows the bar and the outcome. The maker refuses, with its
// reason, every setup the stub would refuse as damaged.
#pragma once

#include "SString.h"

class PProject;
class SFile;

// The busy box's bar as the maker moves it: 10 before writing, 40 to 100
// across the files, 100 at the end.
class PSetupProgress {
public:
    virtual ~PSetupProgress() {}
    virtual void SetBar(int percent) = 0;
};

struct PSetupOutcome {
    SString setupPath;   // the setup's file, once its place is known
    SString message;     // why the setup was not made, when it was not
};

// The setup file of a project: "release\" of the project folder, the
// project title and ".exe". Setups of all versions share it.
SString GetProjectSetupPath(const PProject& project);

// Makes the setup of version index (an index outside the list: the
// project's default version) from the stub image (read from its start).
// The setup replaces the previous one only once it is complete; a failed
// make leaves the previous setup as it was. progress may be null.
bool MakeProjectSetup(const PProject& project, int versionIndex, SFile* stubImage,
                      PSetupProgress* progress, PSetupOutcome* outcome);
