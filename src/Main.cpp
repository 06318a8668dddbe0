// Entry point of fennowhirl.
int main() { return 0; }
