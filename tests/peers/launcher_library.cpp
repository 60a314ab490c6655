// A stand-in for the game platform's launcher library, with its three exports. What they were called with
// is kept for the tests, which also choose what the sign-in answers.

#include <string>

namespace {

std::string calls;
int signInAnswer = 0;

}  // namespace

extern "C" {

int QH_Open360Game() {
    calls += "open;";
    return 0;
}

int QH_OpenPayUrl(const char* url) {
    calls += std::string("pay ") + (url ? url : "(null)") + ";";
    return 0;
}

int QH_UserAuthentic(unsigned long window) {
    calls += "sign in " + std::to_string(window) + ";";
    return signInAnswer;
}

const char* StandInCalls() {
    return calls.c_str();
}

void StandInAnswerSignIn(int answer) {
    signInAnswer = answer;
}
}
