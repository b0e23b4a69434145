// Range edits over a large disk-backed sound, each timed as run-wave.sh
// times sox doing the same to the same file: the file opened (its data
// copied into the sound's temporary file), the edit, and the result written
// to a new WAVE file. FxAmplify(2.0) over the whole sound, and FxConvertBits
// to 8 bits in place (into a new temporary file that then takes the old
// one's place) followed by the save.
//
//   wave_bench.exe <16-bit WAVE file> <output file>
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

bool SaveTo(SWave& wave, const char* path)
{
    SFilePath file(path, true, true, false);
    return file.IsOpen() && wave.Save(&file, true, 0) && file.Close();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const char* in = argv[1];
    const char* out = argv[2];
    SWave wave;
    double start = Now();
    bool opened = Open(wave, in);
    double open = Now() - start;
    bool amplified = opened && wave.FxSelect(-1, 0, wave.GetLength(), nullptr, nullptr) && wave.FxAmplify(2.0) &&
                     SaveTo(wave, out);
    double amplify = Now() - start;
    // The first edit's sound and result go before the second is timed, as
    // sox's earlier result stands apart from its next run.
    wave.Close();
    remove(out);
    start = Now();
    bool converted = Open(wave, in) && wave.FxConvertBits(8, nullptr) && SaveTo(wave, out);
    double convert = Now() - start;
    remove(out);
    if (!opened) {
        printf("cannot open %s\n", in);
        return 1;
    }
    printf("open alone         %.3f s\n", open);
    printf("FxAmplify(2.0)     %.3f s%s (open, edit, save)\n", amplify, amplified ? "" : " (failed)");
    printf("FxConvertBits(8)   %.3f s%s (open, edit, save)\n", convert, converted ? "" : " (failed)");
    return amplified && converted ? 0 : 1;
}
