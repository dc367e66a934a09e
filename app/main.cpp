// Program entry: everything happens in RunVorrix.
#include "app/program.h"

int main() {
    return RunVorrix();
}
