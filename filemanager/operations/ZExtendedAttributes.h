#pragma once

#include <sys/types.h>

// The access control lists (system.posix_acl_*) and user.* attributes of an
// open file or folder (one opened O_PATH too), as mv and cp -a keep them.
// Where the target cannot hold an access list, it gets the narrower permission
// bits the list stood for (the owning group only what both its entry and the
// mask allow), never the wider ones its bits alone would give.
class ZExtendedAttributes
{
public:
    // Copies them from one descriptor to the other, after the target has its
    // bits; false when some could not be kept.
    static bool copy(int from, int to);
    // The bits the file at fd grants without its access list: mode with the
    // group bits cut to what the list gave the owning group. mode unchanged
    // when there is no list.
    static mode_t narrowed(int fd, mode_t mode);
};
