#include "filefailure.h"

#include <cerrno>

FileFailure lastFileFailure()
{
    switch (errno) {
    case EACCES:
    case EPERM:
    case EROFS:
        return FileFailure::NoPermission;
    case ENOSPC:
    case EDQUOT:
        return FileFailure::NoSpace;
    default:
        return FileFailure::Other;
    }
}
