#include "ordering/order_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/item_rect.h"
#include "layout_document/layout_file.h"
#include "layout_document/program_roles.h"
#include "layout_document/safe_file_write.h"
#include "platform/random.h"

namespace {

const char* const kUploadFolderPrefix = "tracemill-order-";

int16_t WriteStrings(BinaryFile& file, std::initializer_list<const std::string*> texts) {
    for (const std::string* t : texts)
        if (int16_t code = WriteStringToFile(file, *t, 1)) return code;
    return 0;
}

int16_t Write16(BinaryFile& file, std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        if (int16_t code = WriteInt16ToFile(file, v, 1)) return code;
    return 0;
}

int16_t Write32(BinaryFile& file, std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        if (int16_t code = WriteInt32ToFile(file, v, 1)) return code;
    return 0;
}

// An order folder whose newest modification is older than this belongs to an order that ended long
// ago: an order is written and sent within minutes.
constexpr time_t kOldOrderFolderSeconds = 24 * 60 * 60;

// The names in an open folder, without "." and ".."; the descriptor stays open. *read false when the
// folder could not be listed.
std::vector<std::string> NamesInFolder(int folder, bool* read) {
    std::vector<std::string> names;
    const int listed = ::dup(folder);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    *read = dir != nullptr;
    if (dir == nullptr) {
        if (listed >= 0) ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// The newest modification time of an open folder and of everything directly in it; false when it holds
// a folder (order folders never do) or cannot be read.
bool NewestModification(int folder, const std::vector<std::string>& names, time_t* newest) {
    struct stat st {};
    if (::fstat(folder, &st) != 0) return false;
    *newest = st.st_mtime;
    for (const std::string& name : names) {
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) return false;
        if (st.st_mtime > *newest) *newest = st.st_mtime;
    }
    return true;
}

// Empties and removes one order folder found in the temporary folder (open as `parent`) when it is a
// real folder of this user, unchanged for more than a day. Every step works through descriptors, so a
// name swapped for a symbolic link between the checks and the removal leads nowhere else.
void RemoveOrderFolderIfOld(int parent, const std::string& name, time_t now) {
    struct stat st {};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
    const int folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    struct stat opened {};
    bool read = false;
    const std::vector<std::string> names = NamesInFolder(folder, &read);
    time_t newest = 0;
    const bool old = read && ::fstat(folder, &opened) == 0 && opened.st_dev == st.st_dev &&
                     opened.st_ino == st.st_ino && NewestModification(folder, names, &newest) &&
                     now - newest > kOldOrderFolderSeconds;
    if (old)
        for (const std::string& file : names) ::unlinkat(folder, file.c_str(), 0);
    ::close(folder);
    if (old) ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);  // fails, as it should, if anything came back
}

// A name of the form an order folder is made with: the prefix and the six letters or digits that make
// it unique. Any other name that starts with the prefix is somebody's own folder.
bool IsOrderFolderName(const std::string& name) {
    const size_t prefix = std::char_traits<char>::length(kUploadFolderPrefix);
    if (name.size() != prefix + 6 || name.compare(0, prefix, kUploadFolderPrefix) != 0) return false;
    for (size_t i = prefix; i < name.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return false;
    return true;
}

// Removes the order folders this user's earlier orders left in the temporary folder (a program stopped
// during an order keeps its order file, with the card in it). A folder of an order still running is
// recent and stays; whatever cannot be removed is left as it is.
void RemoveOldOrderFolders(const std::string& temporaryFolder) {
    const int parent = ::open(temporaryFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    bool read = false;
    const time_t now = std::time(nullptr);
    for (const std::string& name : NamesInFolder(parent, &read))
        if (IsOrderFolderName(name)) RemoveOrderFolderIfOld(parent, name, now);
    ::close(parent);
}

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string GetPlotFilePath(const std::string& path) {
    const std::string folder = GetDirectoryOfPath(path);
    std::string name = GetFileNameOfPath(path);
    name = RemoveFileExtension(name);
    return folder + UpperCase(name) + ".PLT";
}

int16_t WritePlotFileHeader(BinaryFile& file) {
    const int32_t version = GetProgramVersionNumber();
    if (int16_t code = WriteInt32ToFile(file, kOrderFileMagic, 0)) return code;
    if (int16_t code = WriteInt32ToFile(file, 0, 0)) return code;
    for (int32_t v : {version / 1000000, version / 1000 % 1000, version % 1000, int32_t{kOrderFileFormat}})
        if (int16_t code = WriteInt16ToFile(file, v, 0)) return code;
    const int32_t seed = platform::RandomFromClock(1, 32000);
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    if (int16_t code = WriteInt16ToFile(file, seed, 0)) return code;
    FileIO().ScrambleState ^= kOrderFileScrambleMix;

    const BoardSettings& board = Board();
    if (int16_t code = WritePointToFile(file, board.UserOrigin, 1)) return code;
    if (int16_t code = Write16(file, {board.CopperLayers, board.TraceClearance, board.PadClearance, board.ViaDiameter,
                                      board.ViaHole, board.PlanesLocked != 0 ? 1 : 0}))
        return code;
    for (int i = 0; i < 8; ++i)
        if (int16_t code = WriteInt16ToFile(file, 0, 1)) return code;
    for (int i = 0; i < 8; ++i)
        if (int16_t code = WriteInt16ToFile(file, -1, 1)) return code;
    for (int i = 0; i < 6; ++i)
        if (int16_t code = WriteStringToFile(file, "", 1)) return code;
    return 0;
}

int16_t WriteOrderInfoToPlotFile(BinaryFile& file, const OrderRecord& o) {
    const std::string empty;
    const OrderCostRecord& c = o.Costs;
    const std::string& resale = o.TaxStatus == 4 || o.TaxStatus == 3 ? o.ResaleNumber : empty;
    const int32_t link = o.LinkState == 0 ? 0 : (o.LinkState == -1 ? 1 : 2);
    // Held within 32 bits for any field values (the query gives small ones).
    const int32_t windows = static_cast<int32_t>(static_cast<uint32_t>(
        static_cast<int64_t>(o.WindowsPlatform) * 1000000 + o.WindowsMajor * 1000 + o.WindowsMinor));
    int16_t code = WriteStrings(file, {&o.FirstName, &o.LastName, &o.BusinessName, &o.ShippingAddressLine1,
                                       &o.ShippingAddressLine2, &o.ShippingCity, &o.ShippingState, &o.ShippingZip,
                                       &o.ShippingCountry, &o.OrderDate, &o.OrderTime, &o.PhoneNumber, &resale,
                                       &o.EMailAddress, &o.NameAsOnCreditCard, &o.CreditCardNumber,
                                       &o.CreditCardExpiration});
    if (code == 0) code = Write16(file, {o.CreditCardType});
    if (code == 0)
        code = WriteStrings(file, {&o.BillingAddressLine1, &o.BillingCity, &o.BillingState, &o.BillingZip,
                                   &o.BillingCountry, &o.ReservedText1});
    if (code == 0)
        code = Write16(file, {o.Quantity, o.ServiceType, o.SilkScreenOption, o.SolderMaskOption, o.TaxStatus,
                              o.ShippingService});
    if (code == 0) code = WriteStrings(file, {&o.FedExAccountNumber, &o.ReservedText2, &o.OrderID});
    if (code == 0)
        code = Write32(file, {c.ManSetupCost, c.ManPerBoardCost, c.ManAreaCost, c.ManDrillCost, c.ManHandlingCost,
                              c.ReservedCost, c.TrmSetupCost, c.TrmPerBoardCost, c.TrmAreaCost, c.TrmDrillCost,
                              c.TrmHandlingCost, c.ShippingCost});
    if (code == 0) code = Write16(file, {c.BusinessDays, c.ShippingWeight, c.PackageType, c.ShippingMethod});
    if (code == 0) code = Write32(file, {c.ManSubtotal, c.SalesTax, c.TotalCost});
    if (code == 0) code = WriteStrings(file, {&o.LayoutFileName, &empty, &empty, &empty});
    if (code == 0) code = Write16(file, {o.ProgramMajor, o.ProgramMinor, o.ProgramRevision, o.LayoutFormatVersion});
    if (code == 0)
        code = Write32(file, {c.ExtraHoles, c.LongSide, c.ShortSide, c.CardFee, c.ManDiscount, c.CustomerDiscount,
                              link, windows, 0, 0});
    return code;
}

int16_t PatchPlotFileLength(BinaryFile& file) {
    if (file.handle == nullptr || std::fflush(file.handle) != 0) return FileError::WriteFailed;
    const int32_t length = GetBinaryFileLength(file);
    if (length < 0 || !SetBinaryFilePosition(file, 4)) return FileError::WriteFailed;
    return WriteInt32ToFile(file, length, 0);
}

int16_t WritePlotFileBody(const std::string& path, const OrderRecord& order) {
    // The file holds the card: written like every other save (through a symbolic link, flushed, then
    // renamed over the old file), readable by its owner only from the first moment; a broken one never
    // takes the old file's place.
    return WriteFileSafely(
        path,
        [&](BinaryFile& file) {
            int16_t code = WritePlotFileHeader(file);
            if (code == 0) code = WriteOrderInfoToPlotFile(file, order);
            if (code == 0) code = WriteLayoutEntries(file);
            if (code == 0) code = PatchPlotFileLength(file);
            return code;
        },
        S_IRUSR | S_IWUSR);
}

int16_t WritePlotFile(const std::string& path, const OrderRecord& order) {
    SetBusyCursor(-1);
    CallSetInfoLineNow("Generating the board layout...");
    const std::string target = GetPlotFilePath(path);
    const int16_t code = WritePlotFileBody(target, order);
    SetBusyCursor(0);
    CallSetInfoLineNow("");
    return code;
}

int16_t WritePlotFileForUpload(const OrderRecord& order, std::string* path) {
    std::error_code ec;
    std::string temporaryFolder = std::filesystem::temp_directory_path(ec).string();
    if (ec) temporaryFolder = "/tmp";
    RemoveOldOrderFolders(temporaryFolder);
    std::string pattern = (std::filesystem::path(temporaryFolder) / kUploadFolderPrefix).string() + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return FileError::CannotOpen;  // made with mode 0700
    const std::string folder = buffer.data();
    const std::string name = order.OrderID.empty() ? "ORDER" : order.OrderID;
    const std::string target = GetPlotFilePath(folder + "/" + name);
    const int16_t code = WritePlotFile(target, order);
    if (code != 0) {
        ::rmdir(folder.c_str());
        return code;
    }
    *path = target;
    return 0;
}

void RemovePlotFile(const std::string& path) {
    DeleteFileQuietly(path);
    std::string folder = GetDirectoryOfPath(path);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    if (IsOrderFolderName(GetFileNameOfPath(folder))) ::rmdir(folder.c_str());
}
