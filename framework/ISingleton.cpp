/*
 * Ends the program when a manager is requested but unbound, first printing to stderr whether no
 * game object exists or the current one lacks that manager.
 */
#include "framework/ISingleton.h"

#include <cstdio>
#include <cstdlib>

#include "framework/GameContext.h"

void ISingleton::Missing(const char* instanceFunction) {
    if (!GameContext::Current())
        std::fprintf(stderr, "%s: no game object is built (ManagerManifest::Build makes one)\n",
                     instanceFunction);
    else
        std::fprintf(stderr,
                     "%s: the current game object has no such manager (its manifest does not list it)\n",
                     instanceFunction);
    std::abort();
}
