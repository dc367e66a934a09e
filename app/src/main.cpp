// Program entry: everything happens in RunVorrix.
#include "program.h"

int main(int argc, char** argv) {
    return RunVorrix(argc, argv);
}
