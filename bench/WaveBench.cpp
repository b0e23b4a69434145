// Range edits over a large disk-backed sound: FxAmplify(2.0) over the whole
// sound and FxConvertBits to 8 bits, each on a fresh copy of the file.
// run-wave.sh times sox doing the same to the same file in the same run.
//
//   wave_bench.exe <path of a 16-bit WAVE file>
#include <stdio.h>

#include "BenchClock.h"
#include "SFilePath.h"
#include "SWave.h"

namespace {

bool Open(SWave& wave, const char* path)
{
    SFilePath file(path, false, false, true);
    return file.IsOpen() && wave.Load(&file, false);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    SWave wave;
    double start = Now();
    if (!Open(wave, argv[1])) {
        printf("cannot open %s\n", argv[1]);
        return 1;
    }
    double opened = Now();
    bool amplified = wave.FxSelect(-1, 0, wave.GetLength(), nullptr, nullptr) && wave.FxAmplify(2.0);
    double amplify = Now() - opened;
    if (!Open(wave, argv[1]))
        return 1;
    double reopened = Now();
    bool converted = wave.FxConvertBits(8, nullptr);
    double convert = Now() - reopened;
    printf("open (copy into the temporary file) %.3f s\n", opened - start);
    printf("FxAmplify(2.0)     %.3f s%s\n", amplify, amplified ? "" : " (failed)");
    printf("FxConvertBits(8)   %.3f s%s\n", convert, converted ? "" : " (failed)");
    return amplified && converted ? 0 : 1;
}
