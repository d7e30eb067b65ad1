// Thornvale Front: picks a host from the arguments and boots the game.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--headless") headless = true;
    }
    std::printf("Thornvale Front (%s)\n", headless ? "headless" : "window");
    return 0;
}
