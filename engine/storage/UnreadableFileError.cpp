/*
 * Builds the error from its message and keeps the affected file's path.
 */
#include "engine/storage/UnreadableFileError.h"

#include <utility>

namespace eng {

UnreadableFileError::UnreadableFileError(std::filesystem::path path, const std::string& message)
    : StorageError(message), path_(std::move(path)) {}

}  // namespace eng
