#pragma once

// Why the system refused a file operation, as far as a teacher needs to know.
enum class FileFailure { Other, NoPermission, NoSpace };

// The cause of the file operation that failed last on this thread. Ask straight after the
// failure, before anything else touches the file system. Each platform has its own build.
FileFailure lastFileFailure();
