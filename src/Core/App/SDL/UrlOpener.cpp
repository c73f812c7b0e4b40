/*
 * Checks that a text is a plain web address and hands it to xdg-open in a detached process.
 */
#include "Core/App/SDL/UrlOpener.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app {

bool IsWebAddress(const std::string& url)
{
    size_t host = 0;
    if (url.rfind("https://", 0) == 0) host = 8;
    else if (url.rfind("http://", 0) == 0) host = 7;
    else return false;
    if (url.size() <= host || url[host] == '/' || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool OpenUrl(const std::string& url)
{
    if (!IsWebAddress(url)) {
        KV_LOG(u"Not opening '%s': only http and https addresses are opened\n") << base::ConvertToWide(url);
        return false;
    }
    // The opener runs detached: a grandchild, so that nothing is left to reap.
    const pid_t child = fork();
    if (child < 0) {
        KV_LOG(u"Cannot start the opener for %s\n") << base::ConvertToWide(url);
        return false;
    }
    if (child == 0) {
        // The first child forks again and exits at once, so the waitpid below returns quickly and
        // the grandchild leaves nothing to reap here.
        if (fork() != 0) _exit(0);
        char program[] = "xdg-open";
        std::string argument = url;
        char* const argv[] = {program, argument.data(), nullptr};
        execvp(program, argv);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // True means the opener was started, not that the address was opened.
    return true;
}

} // namespace app
