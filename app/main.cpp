// Program entry: everything happens in RunVorrix.
#include "app/program.h"

int main(int argc, char** argv) {
    return RunVorrix(argc, argv);
}
