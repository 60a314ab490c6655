// The baseline of the start-up benchmark: a program that loads the host's shared libraries and does nothing.
int main() {
    return 0;
}
