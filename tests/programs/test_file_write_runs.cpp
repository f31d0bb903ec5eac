// Every output of the shipped programs tells what stopped its write, as a person sees it: Save, Save As,
// Print to a PDF file and the bitmap, metafile and DXF exports of both programs (Wiremill has no DXF),
// each over a link another user made in a shared folder, a file another user made there, a read-only
// file, a file in a folder without write rights, a file on a full disk and a file bind-mounted over
// another; and, for root, another user's file replaced with its owner, group, mode and extended
// attribute kept, and root's and the person's own files in a shared folder replaced. Every run checks the
// box, that the old file kept its bytes (or was replaced whole), that no folder holds anything new and
// that the program closed cleanly; it prints how long the program ran, told included.
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "tests/programs/program_run_fixture.h"

namespace {

using namespace program_runs;
namespace fs = std::filesystem;

const std::string kOldBytes = "the file that was there before\n";

// One output of a program: the menu item, the probe's clicks (the welcome note's OK, the output's own
// dialog, Yes to replacing the file), the extension of the file written ("" for Save: the document
// itself), the words of the box before the sentence naming the file, whether the file dialog comes
// again after the box, and the bytes a new file of it starts with ("" for the document's own).
struct Output {
    const char* name;
    std::string executable;
    std::string sample;
    const char* trigger;
    const char* clicks;
    const char* extension;
    std::string before;
    bool asksAgain;
    std::string magic;
};

const std::string kPrintFailed = "Printing to \"PDF file\" failed.  ";
const std::string kMetafileFailed = "Failed to save metafile.  ";
const std::string kEmf("\x01\0\0\0", 4);

const std::vector<Output>& Outputs() {
    static const std::vector<Output> outputs{
        {"Tracemill, Save", TRACEMILL_EXE, "Sample LED flasher.pcb", "FileSaveMnu", "OKBtn", "", "", false, ""},
        {"Tracemill, Save As", TRACEMILL_EXE, "Sample LED flasher.pcb", "FileSaveAsMnu", "OKBtn,Yes", "pcb", "", true,
         ""},
        {"Tracemill, Print to a PDF file", TRACEMILL_EXE, "Sample LED flasher.pcb", "FilePrintMnu",
         "PrintTopLayerCB,OKBtn,Yes", "pdf", kPrintFailed, false, "%PDF"},
        {"Tracemill, bitmap export", TRACEMILL_EXE, "Sample LED flasher.pcb", "FileExportSilkscreenBitmapMnu",
         "ResolutionRB0,OKBtn,Yes", "bmp", "", true, "BM"},
        {"Tracemill, metafile export", TRACEMILL_EXE, "Sample LED flasher.pcb", "FileExportSilkscreenBitmapMnu",
         "ResolutionRB4,OKBtn,Yes", "emf", kMetafileFailed, true, kEmf},
        {"Tracemill, DXF export", TRACEMILL_EXE, "Sample LED flasher.pcb", "FileExportDxfMnu", "OKBtn,Yes", "dxf", "",
         true, " 0 \r\nSECTION"},
        {"Wiremill, Save", WIREMILL_EXE, "Sample LED flasher.sch", "FileSaveMnu", "OKBtn", "", "", false, ""},
        {"Wiremill, Save As", WIREMILL_EXE, "Sample LED flasher.sch", "FileSaveAsMnu", "OKBtn,Yes", "sch", "", true,
         ""},
        {"Wiremill, Print to a PDF file", WIREMILL_EXE, "Sample LED flasher.sch", "FilePrintMnu", "OKBtn,Yes", "pdf",
         kPrintFailed, false, "%PDF"},
        {"Wiremill, bitmap export", WIREMILL_EXE, "Sample LED flasher.sch", "FileExportSchematicToBitmapMnu",
         "ResolutionRB0,OKBtn,Yes", "bmp", "", true, "BM"},
        {"Wiremill, metafile export", WIREMILL_EXE, "Sample LED flasher.sch", "FileExportSchematicToBitmapMnu",
         "ResolutionRB4,OKBtn,Yes", "emf", kMetafileFailed, true, kEmf},
    };
    return outputs;
}

bool SavesTheDocument(const Output& o) {
    return *o.extension == '\0';
}

// What a case laid out for one output: the document the program opens, the name it writes to, the file
// behind that name whose bytes must stay (or be replaced whole), and the folders that must hold nothing
// new. Whatever it mounted is unmounted and every folder it locked opened again when it goes, also
// after a failed assertion.
struct Scene {
    std::string document;
    std::string target;
    std::string kept;
    std::string keptBytes;
    std::vector<std::string> folders;
    std::vector<std::string> mounts;
    std::vector<std::string> locked;

    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene() {
        for (auto m = mounts.rbegin(); m != mounts.rend(); ++m) ::umount2(m->c_str(), MNT_DETACH);
        for (const std::string& folder : locked) ::chmod(folder.c_str(), 0755);
    }
};

// The extended attribute user.mark of a file, "" without one.
std::string Mark(const std::string& path) {
    char value[64] = {};
    const ssize_t n = ::getxattr(path.c_str(), "user.mark", value, sizeof value);
    return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}

class FileWriteRunTest : public ProgramRunTest {
   protected:
    // Lays out the output's files in the folder: for Save the document itself, else the document in a
    // folder of its own and the old file "output.<extension>" in the folder; the kept file is the one
    // written to.
    void Place(const Output& o, const std::string& folder, Scene* s) const {
        fs::create_directories(folder);
        const std::string documents = folder_.File("case/documents");
        fs::create_directories(documents);
        s->folders.push_back(folder);
        if (SavesTheDocument(o)) {
            s->document = folder + "/" + o.sample;
            s->target = s->document;
            fs::copy_file(Folder(o.executable) + o.sample, s->document);
        } else {
            s->folders.push_back(documents);
            s->document = documents + "/" + o.sample;
            s->target = folder + "/output." + o.extension;
            fs::copy_file(Folder(o.executable) + o.sample, s->document);
            WriteFileBytes(s->target, kOldBytes);
        }
        s->kept = s->target;
        s->keptBytes = ReadFileBytes(s->kept);
    }

    // Lays the output's files out in a shared folder (sticky, writable by all, root's), the file written
    // to made by `owner`, the rest of the case the programs' user's; "" when done, else why not.
    std::string PlaceInSharedFolder(const Output& o, Scene* s, uid_t owner) const {
        const std::string shared = folder_.File("case/shared");
        Place(o, shared, s);
        GiveToProgramUser(folder_.File("case"));
        if (::chown(shared.c_str(), 0, 0) != 0 || ::chmod(shared.c_str(), 01777) != 0 ||
            ::lchown(s->kept.c_str(), owner, owner) != 0)
            return std::strerror(errno);
        return "";
    }

    // Mounts a disk of 64 KiB (a tmpfs) on the folder; false when the system refuses.
    static bool MountSmallDisk(const std::string& folder, Scene* s) {
        fs::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return false;
        s->mounts.push_back(folder);
        return true;
    }

    // Runs every output (or those named in `only`) against the case: `lay` lays out the scene of an
    // output in folder_'s "case" folder ("" when it did, else why the case can not be made here); `told`
    // gives the sentence of the box naming the file ("" where the file must be replaced, with no box).
    // Each run's time is printed.
    void RunEveryOutput(const char* caseName, const std::function<std::string(const Output&, Scene*)>& lay,
                        const std::function<std::string(const Scene&)>& told,
                        const std::vector<std::string>& only = {}) {
        int made = 0;
        std::string skipped;
        for (const Output& o : Outputs()) {
            if (!only.empty() && std::find(only.begin(), only.end(), o.name) == only.end()) continue;
            SCOPED_TRACE(o.name);
            fs::remove_all(folder_.File("case"));
            Scene scene;
            const std::string refused = lay(o, &scene);
            if (!refused.empty()) {
                skipped += std::string("\n  ") + o.name + ": " + refused;
                continue;
            }
            ++made;
            RunOne(caseName, o, scene, told(scene));
        }
        if (made == 0) GTEST_SKIP() << caseName << ":" << skipped;
        if (!skipped.empty()) std::printf("%s, not made here:%s\n", caseName, skipped.c_str());
    }

    // Root replacing another user's file of that mode keeps its owner, group, mode with the set-ID bit,
    // and its extended attribute (where the file system holds one).
    void RunOverAnotherUsersFile(const char* caseName, mode_t mode) {
        if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
        RunEveryOutput(
            caseName,
            [&](const Output& o, Scene* s) -> std::string {
                Place(o, folder_.File("case/out"), s);
                ::lchown(s->kept.c_str(), kOrdinaryId, kOrdinaryId);
                ::chmod(s->kept.c_str(), mode);
                if (::setxattr(s->kept.c_str(), "user.mark", "kept", 4, 0) != 0)
                    std::printf("%s: no extended attribute here (%s)\n", o.name, std::strerror(errno));
                return "";
            },
            [](const Scene&) { return std::string(); });
    }

    // Runs the program on the scene's document, has the output written to the scene's target, and checks
    // the box (the sentence after the output's own words, or none), the folders, the kept file and the
    // close.
    void RunOne(const char* caseName, const Output& o, const Scene& scene, const std::string& sentence) {
        const std::string program = fs::path(o.executable).filename().string();
        const std::string name = program == "tracemill" ? "Tracemill" : "Wiremill";
        std::vector<std::string> listings;
        for (const std::string& f : scene.folders) listings.push_back(FolderListing(f));
        struct stat old {};
        const bool hadFile = ::stat(scene.kept.c_str(), &old) == 0;
        const std::string oldMark = Mark(scene.kept);

        QElapsedTimer clock;
        clock.start();
        const ProgramRun run =
            RunProgram(o.executable, {scene.document}, o.trigger,
                       {{"PROGRAM_PROBE_FILE_NAME", QString::fromStdString(scene.target)},
                        {"PROGRAM_PROBE_CLICK", QString::fromStdString(o.clicks)}});
        const qint64 took = clock.elapsed();

        std::vector<std::string> boxes;
        if (!sentence.empty()) {
            boxes.push_back(name + ": " + o.before + sentence);
            if (o.asksAgain) boxes.push_back("QFileDialog");
        }
        EXPECT_EQ(Boxes(run, program), boxes) << run.reportText;
        EXPECT_EQ(Lines(run, program, "file").size(), SavesTheDocument(o) ? 0u : 1u) << run.reportText;
        ExpectClosedCleanly(run, program);
        for (size_t i = 0; i < scene.folders.size(); ++i)
            EXPECT_EQ(FolderListing(scene.folders[i]), listings[i]) << scene.folders[i];

        struct stat now {};
        const bool hasFile = ::stat(scene.kept.c_str(), &now) == 0;
        ASSERT_TRUE(hadFile && hasFile);
        const std::string bytes = ReadFileBytes(scene.kept);
        if (!sentence.empty()) {
            EXPECT_TRUE(bytes == scene.keptBytes) << "the old file's bytes changed";
            EXPECT_EQ(now.st_ino, old.st_ino);
        } else {
            // Replaced whole by a new file of the output's kind, which took over the old one's owner,
            // group, mode and extended attribute.
            const std::string magic =
                o.magic.empty() ? ReadFileBytes(Folder(o.executable) + o.sample).substr(0, 4) : o.magic;
            EXPECT_EQ(bytes.substr(0, magic.size()), magic);
            EXPECT_NE(now.st_ino, old.st_ino);
            EXPECT_EQ(now.st_uid, old.st_uid);
            EXPECT_EQ(now.st_gid, old.st_gid);
            EXPECT_EQ(now.st_mode & 07777, old.st_mode & 07777);
            EXPECT_EQ(Mark(scene.kept), oldMark);
        }
        // What a person saw and got, for the record.
        const std::vector<std::string> shown = Boxes(run, program);
        char file[160];
        std::snprintf(file, sizeof file, "%s, %u:%u %04o%s", now.st_ino == old.st_ino ? "kept" : "replaced",
                      static_cast<unsigned>(now.st_uid), static_cast<unsigned>(now.st_gid),
                      static_cast<unsigned>(now.st_mode & 07777), Mark(scene.kept).empty() ? "" : " user.mark");
        std::printf("%s | %s | %s | %s | %lld ms\n", caseName, o.name, shown.empty() ? "no box" : shown[0].c_str(),
                    file, static_cast<long long>(took));
    }
};

// In a shared folder (sticky, writable by all, root's) a link another user made to the person's file
// elsewhere is not followed by the writer, whatever the system's own rule (fs.protected_symlinks) is
// set to: the box names the file as such a link, the person's file keeps its bytes, and nothing new is
// made in either folder. The program runs as root, whom the rule binds too.
TEST_F(FileWriteRunTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
    const std::string rule = ReadFileBytes("/proc/sys/fs/protected_symlinks");
    std::printf("fs.protected_symlinks = %s", rule.empty() ? "(unknown)\n" : rule.c_str());
    RunEveryOutput(
        "another user's link",
        [&](const Output& o, Scene* s) -> std::string {
            // Opening the document through the link is the system's own follow, refused by the rule.
            if (SavesTheDocument(o) && rule.rfind("0", 0) != 0)
                return "the system's rule keeps the program from opening its document through the link";
            const std::string shared = folder_.File("case/shared");
            fs::create_directories(shared);
            ::chmod(shared.c_str(), 01777);
            Place(o, folder_.File("case/mine"), s);
            const std::string link = shared + "/" + fs::path(s->kept).filename().string();
            fs::create_symlink(s->kept, link);
            if (::lchown(link.c_str(), kOrdinaryId, kOrdinaryId) != 0) return std::strerror(errno);
            s->folders.push_back(shared);
            s->target = link;
            if (SavesTheDocument(o)) s->document = link;
            return "";
        },
        [](const Scene& s) {
            return "The file \"" + s.target +
                   "\" is a link made by another user in a shared folder.  It was not followed, and nothing was written.";
        });
}

// In a shared folder (sticky, writable by all, root's) a file that another user made stays theirs: no
// output of root's replaces it, whatever the system's own rule (fs.protected_regular) is set to, since
// the new file would go to that user with the file's mode. The box names the file as such, the file
// keeps its bytes and its owner, and nothing new is made beside it.
TEST_F(FileWriteRunTest, AnotherUsersFileInASharedFolderIsToldAndKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs root to make";
    const std::string rule = ReadFileBytes("/proc/sys/fs/protected_regular");
    std::printf("fs.protected_regular = %s", rule.empty() ? "(unknown)\n" : rule.c_str());
    RunEveryOutput(
        "another user's file in a shared folder",
        [&](const Output& o, Scene* s) -> std::string {
            return PlaceInSharedFolder(o, s, kOrdinaryId);
        },
        [](const Scene& s) {
            return "The file \"" + s.target + "\" was made by another user in a shared folder.  It was not replaced.";
        });
}

// The outputs that show a person's own file in a shared folder replaced: the writer decides alike for
// every output, as the refusals above show.
const std::vector<std::string> kOwnFileOutputs{"Tracemill, Save As", "Tracemill, Print to a PDF file"};

// Root's own file in a shared folder is root's to replace: written with no box.
TEST_F(FileWriteRunTest, RootsOwnFileInASharedFolderIsReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "a shared folder of root's needs root";
    RunEveryOutput(
        "root's own file in a shared folder",
        [&](const Output& o, Scene* s) -> std::string {
            return PlaceInSharedFolder(o, s, 0);
        },
        [](const Scene&) { return std::string(); }, kOwnFileOutputs);
}

// A person's own file in root's shared folder is that person's to replace: written with no box.
TEST_F(FileWriteRunTest, ThePersonsOwnFileInASharedFolderIsReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "a shared folder of root's needs root";
    if (const std::string why = RunAsOrdinaryUser({TRACEMILL_EXE, WIREMILL_EXE}); !why.empty()) GTEST_SKIP() << why;
    RunEveryOutput(
        "the person's own file in a shared folder",
        [&](const Output& o, Scene* s) -> std::string {
            return PlaceInSharedFolder(o, s, kOrdinaryId);
        },
        [](const Scene&) { return std::string(); }, kOwnFileOutputs);
}

// A file its user may only read (mode 0444) is not replaced by a program of that user.
TEST_F(FileWriteRunTest, AReadOnlyFileIsToldAndKept) {
    if (const std::string why = RunAsOrdinaryUser({TRACEMILL_EXE, WIREMILL_EXE}); !why.empty()) GTEST_SKIP() << why;
    RunEveryOutput(
        "read-only file",
        [&](const Output& o, Scene* s) -> std::string {
            Place(o, folder_.File("case/out"), s);
            GiveToProgramUser(folder_.File("case"));
            ::chmod(s->kept.c_str(), 0444);
            return "";
        },
        [](const Scene& s) { return "The file \"" + s.target + "\" is read-only.  It was not replaced."; });
}

// A writable file in a folder its user may not write into: no temporary file can be made beside it,
// which the box tells with the folder and the system's reason.
TEST_F(FileWriteRunTest, AFolderWithoutWriteRightsIsNamedWithTheReason) {
    if (const std::string why = RunAsOrdinaryUser({TRACEMILL_EXE, WIREMILL_EXE}); !why.empty()) GTEST_SKIP() << why;
    RunEveryOutput(
        "folder without write rights",
        [&](const Output& o, Scene* s) -> std::string {
            const std::string locked = folder_.File("case/locked");
            Place(o, locked, s);
            GiveToProgramUser(folder_.File("case"));
            ::chmod(locked.c_str(), 0555);
            s->locked.push_back(locked);
            return "";
        },
        [&](const Scene& s) {
            return "The file \"" + s.target + "\" can not be written: no new file can be made in the folder \"" +
                   folder_.File("case/locked") + "\": " + std::strerror(EACCES) + ".";
        });
}

// On a full disk the old file stays as it was: the box is the full-disk sentence naming the file.
TEST_F(FileWriteRunTest, AFullDiskIsToldWithTheFileAndKeepsIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small disk needs root to mount";
    RunEveryOutput(
        "full disk",
        [&](const Output& o, Scene* s) -> std::string {
            const std::string disk = folder_.File("case/disk");
            if (!MountSmallDisk(disk, s)) return std::string("mount refused: ") + std::strerror(errno);
            Place(o, disk, s);
            // Whatever room is left is taken by another file.
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
            return "";
        },
        [](const Scene& s) { return "Can not write the file to disk.  The disk is full.  File: \"" + s.target + "\""; });
}

TEST_F(FileWriteRunTest, RootReplacingAnotherUsersSetUserIdFileKeepsOwnerModeAndAttribute) {
    RunOverAnotherUsersFile("another user's file, 04755", 04755);
}

TEST_F(FileWriteRunTest, RootReplacingAnotherUsersSetGroupIdFileKeepsOwnerModeAndAttribute) {
    RunOverAnotherUsersFile("another user's file, 02755", 02755);
}

// A file with another bind-mounted over it can not be renamed over: the rename's refusal is told at
// once, and the file keeps its bytes.
TEST_F(FileWriteRunTest, AFileMountedOverAnotherIsToldAtOnceAndKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "a bind mount needs root";
    RunEveryOutput(
        "mount point",
        [&](const Output& o, Scene* s) -> std::string {
            Place(o, folder_.File("case/out"), s);
            const std::string source = folder_.File("case/source");
            WriteFileBytes(source, s->keptBytes);
            if (::mount(source.c_str(), s->kept.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return std::string("bind mount refused: ") + std::strerror(errno);
            s->mounts.push_back(s->kept);
            return "";
        },
        [](const Scene& s) {
            return "File failed to rename.  The file \"" + s.target + "\" can not be replaced: " + std::strerror(EBUSY) +
                   ".";
        });
}

}  // namespace
