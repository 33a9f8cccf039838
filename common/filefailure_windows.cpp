#include "filefailure.h"

#include <windows.h>

FileFailure lastFileFailure()
{
    switch (GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return FileFailure::NoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileFailure::NoSpace;
    default:
        return FileFailure::Other;
    }
}
