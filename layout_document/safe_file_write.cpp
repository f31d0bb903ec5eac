#include "layout_document/safe_file_write.h"

#include <cstdio>
#include <cstring>

#include "layout_document/file_errors.h"
#include "platform/safe_file_write.h"

int16_t WriteFileSafely(const std::string& path, const std::function<int16_t(BinaryFile&)>& body,
                        int32_t permissions) {
    int16_t bodyCode = FileError::Ok;
    int bodyWriteError = 0;
    const platform::FileReplaceResult result = platform::ReplaceFileSafely(
        path,
        [&](std::FILE* stream) {
            BinaryFile file;
            file.handle = stream;  // the platform's writer closes it
            bodyCode = body(file);
            // The bytes the file still gathers go into the stream before it is finished.
            if (bodyCode == FileError::Ok && FlushBinaryFile(file) != FileError::Ok) bodyCode = FileError::WriteFailed;
            bodyWriteError = file.WriteError;
            return bodyCode == FileError::Ok;
        },
        permissions);
    // The whole outcome goes with the failed write's message; a body's own failure has the reason of its
    // failed write, if any (a size limit is no full disk).
    platform::FileReplaceResult noted = result;
    if (result.Step == platform::FileReplaceStep::Body) {
        noted.Error = 0;
        if (bodyCode == FileError::WriteFailed)
            noted.Error = bodyWriteError != 0 ? bodyWriteError : result.Error;
        noted.Reason = noted.Error != 0 ? std::strerror(noted.Error) : "";
    }
    NoteWriteOutcome(path, noted);
    switch (result.Step) {
        case platform::FileReplaceStep::Done:
            return FileError::Ok;
        case platform::FileReplaceStep::ForeignLink:
            return FileError::ForeignLink;
        case platform::FileReplaceStep::ReadOnly:
            return FileError::ReadOnlyFile;
        case platform::FileReplaceStep::ForeignFile:
            return FileError::ForeignFile;
        case platform::FileReplaceStep::Open:
            // The folder that refuses a new file is no file that cannot be opened.
            return result.Folder.empty() ? FileError::CannotOpen : FileError::WriteFailed;
        case platform::FileReplaceStep::Body:
            return bodyCode;
        case platform::FileReplaceStep::Write:
            return FileError::WriteFailed;
        case platform::FileReplaceStep::Replace:
            break;
    }
    return FileError::RenameFailed;
}

int16_t WriteTextFileSafely(const std::string& path, const std::string& text) {
    return WriteFileSafely(path, [&](BinaryFile& file) -> int16_t {
        if (text.empty()) return FileError::Ok;
        return std::fwrite(text.data(), 1, text.size(), file.handle) == text.size() ? FileError::Ok
                                                                                     : FileError::WriteFailed;
    });
}
