/*
 * Opens addresses by starting the opener as a child process that is not waited for, and judges
 * reachability from the local network interfaces. Started children are remembered, and each later
 * start, as well as the destructor, collects those that have ended. No connection is tried, so
 * reachable means only that an interface is up with an IP address.
 */
#include "platform/desktop_app_backend.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "engine/log.h"

extern char** environ;

namespace platform {

DesktopAppBackend::~DesktopAppBackend() { Reap(); }

void DesktopAppBackend::Reap() {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) {
                                   // WNOHANG makes this return at once: 0 means still running and
                                   // keeps the pid, while a collected child or an error drops it.
                                   int status = 0;
                                   return waitpid(pid, &status, WNOHANG) != 0;
                                 }),
                  children_.end());
}

void DesktopAppBackend::OpenURL(const std::string& url) {
  if (!startOpener) {
    engine::Log("Open in the browser: " + engine::Escaped(url));
    return;
  }
  Reap();
  // The address is one argument of the opener; no shell ever sees it.
  std::string prog = opener;
  // Copied because argv needs writable strings.
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so rc, not errno, goes to strerror.
  if (rc != 0) {
    engine::LogWarning("Could not start " + engine::Escaped(opener) + " for " + engine::Escaped(url) + ": " + std::strerror(rc));
    return;
  }
  children_.push_back(pid);
}

engine::NetworkReachability DesktopAppBackend::reachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return engine::NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
      continue;
    // Interfaces are also listed under non-IP families; those entries alone don't count as a
    // connection.
    const int fam = i->ifa_addr->sa_family;
    if (fam == AF_INET || fam == AF_INET6) up = true;
  }
  freeifaddrs(list);
  return up ? engine::NetworkReachability::ReachableViaLocalAreaNetwork : engine::NetworkReachability::NotReachable;
}

}  // namespace platform
