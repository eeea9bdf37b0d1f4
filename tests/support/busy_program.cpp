// A program that only runs: tests copy it under the image name of a program
// that a rule cleans, start it, and end it themselves.
#include <windows.h>

int main() {
    Sleep(300000);
    return 0;
}
