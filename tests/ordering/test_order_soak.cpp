// A seeded random soak of the Order exchange: each order is one SubmitOrderToServer with the transfer
// window driven for real, its size (2 KB up), line speed, Cancel moment and fault drawn from a seed of
// its own, against the awkward server (which keeps what came, holds back any answer - now and then past
// the client's wait for it -, cuts the data connection at any byte, reads slowly, stalls or stops, and
// now and then refuses to delete anything, as an incoming folder that forbids deletion does) and,
// where this machine has them, vsftpd, proftpd and pure-ftpd behind the relay (which passes the upload on
// at a rate, drops its last records, or drops the answers after it or lets them come late). Cancel comes
// at a moment, at a byte, at "Order sent" or, at full speed, while the order's last bytes are on their
// way; now and then it is pressed again, as a double-click (one press) or later while the client waits
// on for the server's answers. What the exchange said is checked against what the server kept, byte for
// byte: 0 the whole order; 215 (every byte of the order had left this computer) whatever it kept, with
// the box that names the order's ID; 200 or a failure never the whole order, and a part or an empty file
// only where part of the order never left this computer, the server stopped reading at what it kept, or
// it refused to delete what it kept.
// Cancel ends within its bound (a second press that counted at once), Cancel stays enabled after a
// press, the local order file and its folder are gone and the transfer window is unloaded. Each test
// prints a tally of its orders: per code what its server kept, what it kept where a Cancel ended with the
// box, and every disagreement with its seed.
//
// The default run is a few orders per server, drawn smaller, from fixed seeds. TRACEMILL_SOAK_ORDERS=N
// runs N orders per server at full size from a random base seed; TRACEMILL_SOAK_SEED=S repeats the
// order of seed S (as printed: "q" in front for the default run's smaller draws), and with
// TRACEMILL_SOAK_ORDERS the N seeds from S on.
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "ordering/order_file.h"
#include "ordering/order_record.h"
#include "ordering/server_exchanges.h"
#include "platform/timers.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/hostile_peer_fixture.h"
#include "tests/ordering/real_ftp_servers.h"

namespace {

using namespace hostile;

const char* const kSentStatus = "Order sent. Waiting for the server's answer...";
const char* const kChecking = "Checking the file on the server...";
const char* const kTransmitting = "Transmitting data to server: ";
const char* const kAwaitingStopped = "Waiting for the server's answer to the stopped upload...";
const char* const kDeleting = "Asking the server to delete what it received...";

// A press less than this long after the one before it that counted is the same press (a double-click).
constexpr double kPressApart = 1.0;

// NearEnd: at full speed, once the chunks handed to the system reach the order's end less a margin (0:
// right when the last one has gone).
enum class CancelAt { Never, AfterDelay, WhenSent, AtByte, NearEnd };

// What goes wrong on the way. The awkward server's faults first, then the relay's modes.
enum class Fault {
    None,
    CutData,         // the data connection reset by the server at a byte (its last included)
    Hold,            // one kind of reply held back 0.3-12 s
    Stop,            // the server stops for good at a byte
    Stall,           // the server stops reading for 4 s at a byte
    RefuseAfterAll,  // every byte taken, then a refusal (what came kept all the same)
    NoAnswer,        // every byte taken, then silence, a close, a cut or a 421
    RelayCutEnd,     // the relay drops the upload's last records and its TLS close
    RelayLateAnswer,  // what the server says after the upload reaches the client 0.3-12 s late
    RelayDropAnswer,
    RelayHoldAnswer,
    RelayDropCheck,
    RelayHoldCheck,
};

const char* RelayMode(Fault fault) {
    switch (fault) {
        case Fault::RelayCutEnd: return "cut-upload";
        case Fault::RelayLateAnswer: return "late-answer";
        case Fault::RelayDropAnswer: return "drop-answer";
        case Fault::RelayHoldAnswer: return "hold-answer";
        case Fault::RelayDropCheck: return "drop-check";
        case Fault::RelayHoldCheck: return "hold-check";
        default: return "pass";
    }
}

// One order's draw.
struct Draw {
    std::string seed;  // as printed and as TRACEMILL_SOAK_SEED takes it
    size_t size = 0;
    int rate = 0;     // bytes a second the server reads or the relay passes on; 0: no limit
    int timeout = 2;  // the settings' transfer time-out, seconds
    CancelAt cancel = CancelAt::Never;
    double cancelDelay = 0;  // seconds from the exchange's start
    int64_t cancelByte = 0;  // bytes the transfer window tells were taken
    int64_t nearEndMargin = 0;  // NearEnd's margin, bytes
    // Seconds after the first press that Cancel is pressed again (0: not again): a double-click when
    // shorter than kPressApart, else while the client waits on for the server's answers after it.
    double secondCancel = 0;
    bool DoubleClick() const { return secondCancel > 0 && secondCancel < kPressApart; }
    Fault fault = Fault::None;
    int64_t faultByte = 0;
    std::string hold;  // the reply code held back
    double holdSeconds = 0;
    std::string after;  // --after-stor's word or reply
    bool createAtStor = false;
    bool deleteRefused = false;  // every DELE is refused (550)

    // Answers may come late or never, so the client's bounded waits after a Cancel run out.
    bool AnswersMayWait() const {
        return fault == Fault::Hold || fault == Fault::Stop || fault == Fault::Stall || fault == Fault::NoAnswer ||
               fault == Fault::RelayLateAnswer || fault >= Fault::RelayDropAnswer;
    }

    std::vector<std::string> ServerOptions() const {
        std::vector<std::string> options;
        if (rate > 0) options.insert(options.end(), {"--read-rate", std::to_string(rate)});
        if (createAtStor) options.push_back("--create-at-stor");
        if (deleteRefused) options.insert(options.end(), {"--reply", "DELE=550 Permission denied."});
        const std::string at = std::to_string(faultByte);
        switch (fault) {
            case Fault::CutData: options.insert(options.end(), {"--cut-stor", at}); break;
            case Fault::Stop: options.insert(options.end(), {"--stop-stor", at}); break;
            case Fault::Stall: options.insert(options.end(), {"--stall-stor", at}); break;
            case Fault::Hold:
                options.insert(options.end(), {"--hold-from-stor", "--hold", hold + "=" + std::to_string(holdSeconds)});
                break;
            case Fault::RefuseAfterAll:
            case Fault::NoAnswer: options.insert(options.end(), {"--after-stor", after}); break;
            default: break;
        }
        return options;
    }

    std::string Describe() const {
        std::ostringstream out;
        out << "seed " << seed << ": " << size << " B at " << (rate > 0 ? std::to_string(rate) + " B/s" : "full speed")
            << ", time-out " << timeout << " s, ";
        switch (fault) {
            case Fault::None: out << "no fault"; break;
            case Fault::CutData: out << "data connection cut at byte " << faultByte; break;
            case Fault::Hold: out << "replies " << hold << " held " << holdSeconds << " s"; break;
            case Fault::Stop: out << "server stops at byte " << faultByte; break;
            case Fault::Stall: out << "server stalls 4 s at byte " << faultByte; break;
            case Fault::RefuseAfterAll:
            case Fault::NoAnswer: out << "after the upload: " << after; break;
            case Fault::RelayLateAnswer: out << "relay late-answer by " << holdSeconds << " s"; break;
            default: out << "relay " << RelayMode(fault); break;
        }
        if (createAtStor) out << ", file made at STOR";
        if (deleteRefused) out << ", deletion refused";
        switch (cancel) {
            case CancelAt::Never: out << ", no Cancel"; break;
            case CancelAt::AfterDelay: out << ", Cancel after " << cancelDelay << " s"; break;
            case CancelAt::WhenSent: out << ", Cancel at \"Order sent\""; break;
            case CancelAt::AtByte: out << ", Cancel at byte " << cancelByte; break;
            case CancelAt::NearEnd: out << ", Cancel " << nearEndMargin << " B before the last chunk has gone"; break;
        }
        if (cancel != CancelAt::Never && secondCancel > 0)
            out << ", again " << secondCancel << " s later" << (DoubleClick() ? " (a double-click)" : "");
        return out.str();
    }
};

// The choice whose share of [0, 1) holds the number: each choice with the upper end of its share.
template <typename T>
T Share(double number, std::initializer_list<std::pair<double, T>> choices) {
    for (const auto& [end, choice] : choices)
        if (number < end) return choice;
    return std::prev(choices.end())->second;
}

Draw DrawOrder(uint32_t seed, bool quick, bool scripted) {
    std::mt19937 random(seed);
    const auto real = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto logUniform = [&real](double low, double high) { return std::exp(real(std::log(low), std::log(high))); };
    const auto integer = [&random](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    Draw d;
    d.seed = (quick ? "q" : "") + std::to_string(seed);
    d.size = static_cast<size_t>(logUniform(2048, quick ? 400e3 : 6e6));
    d.rate = real(0, 1) < 0.3 ? 0 : static_cast<int>(logUniform(16384, 4e6));
    // The line is at least so fast that the upload takes no longer than this.
    const double longest = quick ? 2.5 : 8;
    if (d.rate > 0 && static_cast<double>(d.size) / d.rate > longest)
        d.rate = static_cast<int>(static_cast<double>(d.size) / longest) + 1;
    d.timeout = static_cast<int>(integer(2, 3));
    const double cancel = real(0, 1);
    d.cancel = Share<CancelAt>(cancel, {{0.35, CancelAt::Never},
                                        {0.53, CancelAt::AfterDelay},
                                        {0.7, CancelAt::WhenSent},
                                        {0.85, CancelAt::AtByte},
                                        {1, CancelAt::NearEnd}});
    d.cancelDelay = real(0, 0.6 + (d.rate > 0 ? static_cast<double>(d.size) / d.rate : 0.2));
    d.cancelByte = integer(0, static_cast<int64_t>(d.size));
    // Mostly within the last chunk: the order's last bytes are on their way when Cancel comes.
    d.nearEndMargin = real(0, 1) < 0.3 ? 0 : integer(0, 3 * kUploadChunkBytes / 2);
    const double fault = real(0, 1);
    const int64_t anyByte = integer(1, static_cast<int64_t>(d.size));
    const bool lastByte = real(0, 1) < 0.3;
    // Now and then held past the client's 15 s wait after a give-up (not in the quick run).
    d.holdSeconds = std::round(real(0.3, quick ? 6 : real(0, 1) < 0.25 ? 25 : 12) * 10) / 10;
    if (scripted) {
        d.fault = Share<Fault>(fault, {{0.25, Fault::None},
                                       {0.4, Fault::CutData},
                                       {0.6, Fault::Hold},
                                       {0.7, Fault::Stop},
                                       {0.8, Fault::Stall},
                                       {0.9, Fault::RefuseAfterAll},
                                       {1, Fault::NoAnswer}});
        d.faultByte = lastByte && d.fault != Fault::Stall ? static_cast<int64_t>(d.size) : anyByte;
        const char* const holds[] = {"150", "226", "426", "250", "213"};
        d.hold = holds[integer(0, 4)];
        const char* const refusals[] = {"452 Insufficient storage space.", "426 Connection closed; transfer aborted.",
                                        "550 Permission denied."};
        const char* const silences[] = {"silent", "close", "cut",
                                        "421 Service not available, closing control connection."};
        d.after = d.fault == Fault::RefuseAfterAll ? refusals[integer(0, 2)] : silences[integer(0, 3)];
        d.createAtStor = real(0, 1) < 0.5;
    } else {
        d.fault = Share<Fault>(fault, {{0.45, Fault::None},
                                       {0.58, Fault::RelayCutEnd},
                                       {0.73, Fault::RelayLateAnswer},
                                       {0.81, Fault::RelayDropAnswer},
                                       {0.89, Fault::RelayHoldAnswer},
                                       {0.94, Fault::RelayDropCheck},
                                       {1, Fault::RelayHoldCheck}});
        if (d.fault == Fault::RelayCutEnd) d.rate = 0;  // the relay cuts at full speed only
    }
    if (d.cancel == CancelAt::NearEnd) d.rate = 0;
    const bool again = real(0, 1) < 0.3;
    const bool doubleClick = real(0, 1) < 0.4;
    if (again)
        d.secondCancel = doubleClick ? std::round(real(0.05, 0.4) * 100) / 100
                                     : std::round(real(kPressApart, quick ? 6 : 18) * 10) / 10;
    // Drawn last, so that the draws above stay what they were for every seed.
    d.deleteRefused = scripted && real(0, 1) < 0.3;
    return d;
}

// The bytes of an order of the size: random, from the seed.
std::string OrderBytes(size_t size, const std::string& seed) {
    std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>{}(seed)));
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; i += 4) {
        const uint32_t word = random();
        for (size_t b = 0; b < 4 && i + b < size; ++b) bytes[i + b] = static_cast<char>(word >> (8 * b));
    }
    return bytes;
}

// The orders a test runs: from its default seed, or as the environment asks.
struct SoakRun {
    uint32_t base;
    int orders;
    bool quick;
};

SoakRun RunFor(uint32_t defaultBase, int defaultOrders) {
    SoakRun run{defaultBase, defaultOrders, true};
    if (const char* orders = std::getenv("TRACEMILL_SOAK_ORDERS")) {
        run.orders = std::max(1, std::atoi(orders));
        run.quick = false;
        run.base = std::random_device{}() % 1000000000u;
    }
    if (const char* seed = std::getenv("TRACEMILL_SOAK_SEED")) {
        const std::string text = seed;
        run.quick = !text.empty() && text[0] == 'q';
        run.base = static_cast<uint32_t>(std::strtoul(text.c_str() + (run.quick ? 1 : 0), nullptr, 10));
        if (std::getenv("TRACEMILL_SOAK_ORDERS") == nullptr) run.orders = 1;
    }
    return run;
}

// What a server holds under the order's name.
std::string KeptKind(const std::string& path, const std::string& order) {
    std::error_code error;
    if (!fs::exists(path, error)) return "nothing";
    const std::string kept = ReadAll(path);
    if (kept.empty()) return "empty";
    if (kept == order) return "whole";
    if (kept.size() < order.size() && order.compare(0, kept.size(), kept) == 0) return "part";
    return "foreign";
}

// Waits until the file's size has not changed for half a second (at most 3 s): a server may still be
// writing or deleting what came when the exchange has ended.
void SettleFile(const std::string& path) {
    QElapsedTimer clock, still;
    clock.start();
    still.start();
    std::error_code error;
    intmax_t last = -2;
    while (clock.elapsed() < 3000 && still.elapsed() < 500) {
        const uintmax_t size = fs::file_size(path, error);
        const intmax_t now = error ? -1 : static_cast<intmax_t>(size);
        if (now != last) {
            last = now;
            still.restart();
        }
        platform::WaitForEvents(50);
    }
}

// Whether the box is the "may have reached" one for the order's ID as shown, in any of its wordings.
bool IsOrderUnconfirmedBox(const std::string& box, const std::string& shownId) {
    for (UnconfirmedOrder known :
         {UnconfirmedOrder::AnswerMissing, UnconfirmedOrder::CheckMissing, UnconfirmedOrder::DeletionUnconfirmed,
          UnconfirmedOrder::RefusalUndeleted})
        if (box == OrderUnconfirmedBox(shownId, known)) return true;
    return false;
}

struct Tally {
    std::string server;
    std::string seeds;
    int orders = 0;
    std::map<int, std::map<std::string, int>> codes;  // what the server kept, by code
    std::map<std::string, int> boxAfterCancel;         // what it kept where Cancel ended with the box
    std::vector<std::string> disagreements;

    void Count(int code, const std::string& kept, bool boxAfterACancel) {
        ++orders;
        ++codes[code][kept];
        if (boxAfterACancel) ++boxAfterCancel[kept];
    }

    void Print() const {
        const auto kinds = [](const std::map<std::string, int>& kept) {
            std::ostringstream out;
            int n = 0;
            for (const auto& [kind, count] : kept) n += count;
            out << n << " (";
            for (auto it = kept.begin(); it != kept.end(); ++it)
                out << (it == kept.begin() ? "" : ", ") << it->first << " x" << it->second;
            out << ")";
            return out.str();
        };
        std::ostringstream out;
        out << "[ soak     ] " << server << ": " << orders << " orders, seeds " << seeds << "\n";
        for (const auto& [code, kept] : codes) out << "[ soak     ]   code " << code << ": " << kinds(kept) << "\n";
        out << "[ soak     ]   box after a Cancel: " << kinds(boxAfterCancel) << "\n";
        out << "[ soak     ]   disagreements: " << disagreements.size() << "\n";
        for (const std::string& d : disagreements) out << "[ soak     ]     " << d << "\n";
        std::fputs(out.str().c_str(), stdout);
        std::fflush(stdout);
    }
};

class OrderSoakTest : public HostilePeerTest {
   protected:
    void SetUp() override {
        HostilePeerTest::SetUp();
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
        WriteAll(root_.File("INFO/MessagesFromServer.txt"), "");
        Setting("OrderServerConnectTimeout", "3");
    }

    // Readies the server (or the relay) for the order; false when it cannot serve it.
    using Prepare = std::function<bool(const Draw&)>;
    // Waits until the server is done with the order's upload (it may still be reading, writing or
    // deleting what came when the exchange has ended); the bytes it had read when it stopped for good,
    // -1 when it did not stop.
    using Settle = std::function<int64_t(const Draw&, const std::string& stored)>;

    void Soak(const std::string& server, bool scripted, uint32_t defaultBase, int defaultOrders,
              const Prepare& prepare, const Settle& settle, const std::function<std::string()>& log) {
        const SoakRun run = RunFor(defaultBase, defaultOrders);
        Tally tally;
        tally.server = server;
        tally.seeds = std::string(run.quick ? "q" : "") + std::to_string(run.base) + ".." +
                      std::to_string(run.base + static_cast<uint32_t>(run.orders) - 1);
        for (int i = 0; i < run.orders; ++i) {
            const Draw draw = DrawOrder(run.base + static_cast<uint32_t>(i), run.quick, scripted);
            const std::string described = server + ", " + draw.Describe();
            SCOPED_TRACE(described + "  (TRACEMILL_SOAK_SEED=" + draw.seed + " repeats it)");
            const int failuresBefore = Failures();
            std::string outcome;
            RunOrder(draw, prepare, settle, log, &tally, &outcome);
            if (Failures() != failuresBefore) tally.disagreements.push_back(described + ": " + outcome);
        }
        tally.Print();
    }

   private:
    static int Failures() {
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        int failures = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            if (result->GetTestPartResult(i).failed()) ++failures;
        return failures;
    }

    void RunOrder(const Draw& draw, const Prepare& prepare, const Settle& settle,
                  const std::function<std::string()>& log, Tally* tally, std::string* outcome) {
        const std::string id = "SOAK" + std::to_string(1000 + std::hash<std::string>{}(draw.seed) % 9000) + "E";
        const std::string shownId = id.substr(0, 4) + "-" + id.substr(4, 4) + "-" + id.substr(8);
        const std::string stored = root_.File("INCOMING/" + id + ".PLT");
        fs::remove(stored);
        boxes_.Clear();
        Setting("OrderServerTransferTimeout", std::to_string(draw.timeout));
        ASSERT_TRUE(prepare(draw));
        Order().OrderID = id;
        std::string path;
        ASSERT_EQ(WritePlotFileForUpload(Order(), &path), 0);
        const std::string order = OrderBytes(draw.size, draw.seed);
        WriteAll(path, order);

        // Cancel once, at the drawn moment; when it was pressed and what the window said then.
        QElapsedTimer exchange;
        double pressedAt = -1;
        std::string statusAtPress;
        CancelWhen cancel([&] {
            const std::string status = TransferStatusText();
            bool now = false;
            switch (draw.cancel) {
                case CancelAt::Never: break;
                case CancelAt::AfterDelay: now = exchange.elapsed() >= draw.cancelDelay * 1000; break;
                case CancelAt::WhenSent: now = status == kSentStatus; break;
                case CancelAt::AtByte:
                    if (status.rfind(kTransmitting, 0) == 0) {
                        std::string number = status.substr(std::string(kTransmitting).size());
                        for (char& c : number)
                            if (c == ',') c = '.';
                        now = std::strtod(number.c_str(), nullptr) * 1000 >= static_cast<double>(draw.cancelByte);
                    }
                    break;
                case CancelAt::NearEnd:
                    now = static_cast<int64_t>(FtpSession().ChunksSent) * kUploadChunkBytes >=
                          static_cast<int64_t>(draw.size) - draw.nearEndMargin;
                    break;
            }
            if (now) {
                pressedAt = platform::MonotonicSeconds();
                statusAtPress = status;
            }
            return now;
        });
        // The second press: a double-click whatever the window says, or later while it says the client
        // waits on. Cancel stays enabled after a press.
        double pressedAgainAt = -1;
        bool enabledAgain = true;
        CancelWhen again([&] {
            const std::string status = TransferStatusText();
            if (pressedAt < 0 || platform::MonotonicSeconds() - pressedAt < draw.secondCancel) return false;
            if (!draw.DoubleClick() && status != kAwaitingStopped && status != kDeleting && status != kSentStatus)
                return false;
            pressedAgainAt = platform::MonotonicSeconds();
            enabledAgain = TransferCancelEnabled();
            return true;
        });
        if (draw.cancel != CancelAt::Never) cancel.Start(draw.cancel == CancelAt::NearEnd ? 0 : 10);
        if (draw.cancel != CancelAt::Never && draw.secondCancel > 0) again.Start(draw.DoubleClick() ? 0 : 10);
        exchange.start();
        const int16_t code = SubmitOrderToServer(path, id);
        const bool ready = FtpSession().UploadReady != 0;  // the server's 150 (or 125) to the upload came
        const bool taken = FtpSession().UploadTaken != 0;  // the server's 226 (or 250) to the upload came
        const bool leftWhole = FtpSession().UploadLeftWhole != 0;  // every byte had left this computer
        const std::string lastCommand = FtpSession().CommandWord;
        const double ended = platform::MonotonicSeconds();
        const qint64 took = exchange.elapsed();
        cancel.Stop();
        again.Stop();

        const int64_t stopped = settle(draw, stored);
        const std::string kept = KeptKind(stored, order);
        const std::string keptBytes = ReadAll(stored);
        const bool boxAfterCancel = pressedAt >= 0 && code == FtpCode::UploadUnconfirmed;
        tally->Count(code, kept, boxAfterCancel);
        std::ostringstream said;
        said << "code " << code << ", server kept " << kept;
        if (kept == "part") said << " (" << keptBytes.size() << " B)";
        if (pressedAt >= 0)
            said << ", Cancel pressed at \"" << statusAtPress << "\", " << (ended - pressedAt) << " s before the end";
        if (pressedAgainAt >= 0) said << ", again " << (ended - pressedAgainAt) << " s before the end";
        if (stopped >= 0) said << ", server stopped after " << stopped << " B";
        said << ", " << (ready ? "" : "no ") << "150 came, " << (leftWhole ? "every byte" : "not every byte")
             << " had left, " << (taken ? "" : "no ") << "226 came, last command " << lastCommand << ", " << took << " ms in all";
        *outcome = said.str();
        SCOPED_TRACE(*outcome);
        const std::string serverLog = log();
        const std::string logTail = serverLog.substr(serverLog.size() > 4000 ? serverLog.size() - 4000 : 0);

        // What the server kept agrees with the code. 0: the whole order. 215: the order may be placed,
        // every byte of it had left, and the box names it, whatever the server kept. 200 or a failure:
        // never the whole order, and a part or an empty file only where part of the order never left this
        // computer, the server stopped reading at what it kept, or it refused to delete what it kept.
        const bool stoppedPrefix = stopped >= 0 && keptBytes.size() == static_cast<size_t>(stopped) &&
                                   order.compare(0, keptBytes.size(), keptBytes) == 0;
        if (code == 0) {
            EXPECT_EQ(kept, "whole") << logTail;
        } else if (code == FtpCode::UploadUnconfirmed) {
            EXPECT_NE(kept, "foreign") << logTail;
            EXPECT_TRUE(leftWhole) << logTail;
        } else {
            EXPECT_TRUE(kept == "nothing" ||
                        ((kept == "empty" || kept == "part") && (!leftWhole || draw.deleteRefused)) || stoppedPrefix)
                << logTail;
        }
        // The person saw what the code says.
        if (code == 0 || code == FtpCode::Cancelled) {
            EXPECT_TRUE(boxes_.Calls().empty()) << (boxes_.Calls().empty() ? "" : boxes_.Calls()[0].text);
        } else {
            EXPECT_EQ(boxes_.Calls().size(), 1u);
            const std::string box = boxes_.Calls().empty() ? "" : boxes_.Calls()[0].text;
            if (code == FtpCode::UploadUnconfirmed)
                EXPECT_TRUE(IsOrderUnconfirmedBox(box, shownId)) << box;
            else
                EXPECT_EQ(box.rfind("Failed to co", 0), 0u) << box;
        }
        // Without a Cancel or a fault the order is placed; a server that stopped never confirms it.
        if (pressedAt < 0 && draw.fault == Fault::None) {
            EXPECT_EQ(code, 0) << logTail;
        }
        if (stopped >= 0) {
            EXPECT_NE(code, 0);
        }
        // Cancel ends the exchange within its bound: an upload given up before its last byte within the
        // client's wait for late answers (about 15 s); once the order was sent, within the wait for its
        // answer (about 5 s) and, when the 226 came, the size check (at most 3 s more). A second press
        // that counted ends it at once; a double-click is one press, and Cancel stays enabled.
        if (pressedAt >= 0) {
            const bool afterSent = statusAtPress == kSentStatus || statusAtPress == kChecking;
            const double bound = afterSent ? 6.5 + (taken ? 3 : 0) : draw.AnswersMayWait() ? 16.5 : 3.5;
            EXPECT_LT(ended - pressedAt, bound);
        }
        if (pressedAgainAt >= 0) {
            EXPECT_TRUE(enabledAgain);
            if (!draw.DoubleClick()) {
                EXPECT_LT(ended - pressedAgainAt, 1.5);
            }
        }
        EXPECT_LT(took, 60000);  // never a hang
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
        EXPECT_FALSE(IsTransferWindowLoaded());
    }
};

// The awkward server, one process per order, in two shards of other seeds.
class ScriptedSoak : public OrderSoakTest {
   protected:
    void SoakScripted(const std::string& name, uint32_t defaultBase) {
        std::unique_ptr<FtpServerProcess> server;
        const Prepare prepare = [this, &server](const Draw& draw) {
            server.reset();
            server = std::make_unique<FtpServerProcess>(root_.Path(), pem_, FtpServerProcess::Awkward{draw.ServerOptions()});
            Setting("OrderServerPort", std::to_string(server->port()));
            return server->port() != 0;
        };
        // The upload ends in the log: kept whole, kept as far as it came or stopped; or it failed at its
        // start (logged as failed, with nothing kept after it). A server that stalls holds its end back 4 s.
        const Settle settle = [&server](const Draw&, const std::string&) -> int64_t {
            if (server->Log().find("<- STOR") == std::string::npos) return -1;
            QElapsedTimer clock, failed;
            clock.start();
            std::string log = server->Log();
            const auto ended = [&log, &failed] {
                for (const char* end : {"STORED ", "KEPT ", "STOPPED "})
                    if (log.find(end) != std::string::npos) return true;
                if (log.find("STOR FAILED ") != std::string::npos && !failed.isValid()) failed.start();
                return failed.isValid() && failed.elapsed() > 500;
            };
            while (!ended() && clock.elapsed() < 8000) {
                platform::WaitForEvents(20);
                log = server->Log();
            }
            const size_t line = log.find("STOPPED ");
            if (line == std::string::npos) return -1;
            return std::strtoll(log.c_str() + log.rfind(' ', log.find('\n', line)) + 1, nullptr, 10);
        };
        Soak(name, true, defaultBase, 8, prepare, settle, [&server] { return server ? server->Log() : ""; });
    }
};

TEST_F(ScriptedSoak, FirstShard) {
    SoakScripted("scripted server, first shard", 1000);
}

TEST_F(ScriptedSoak, SecondShard) {
    SoakScripted("scripted server, second shard", 2000);
}

// A real server behind the relay, started anew every few minutes (a relay ends by itself after five);
// the relay's mode, rate and answer delay change per order.
class RealServerSoak : public OrderSoakTest {
   protected:
    // The relay and the server behind it; false (with the test failed) when either does not run.
    bool StartPeers(RealFtpKind kind) {
        server_.reset();  // before the relay that holds its ports
        work_ = std::make_unique<TempFolder>();  // the server's config and logs, new for each start
        relay_ = std::make_unique<Relay>("pass");
        EXPECT_EQ(relay_->Failure(), "");
        if (!relay_->Failure().empty()) return false;
        server_ = std::make_unique<RealFtpServer>(kind, root_.Path(), work_->Path(), pem_, relay_->ServerOptions());
        if (!server_->SkipReason().empty()) return false;
        EXPECT_EQ(server_->Failure(), "");
        Setting("OrderServerPort", std::to_string(relay_->Port()));
        started_.start();
        return server_->Failure().empty();
    }
    void SoakReal(RealFtpKind kind, const std::string& name, uint32_t defaultBase) {
        if (!StartPeers(kind)) {
            if (server_ && !server_->SkipReason().empty()) GTEST_SKIP() << server_->SkipReason();
            return;
        }
        if (kind == RealFtpKind::PureFtpd) {
            Setting("OrderServerUser", kPureFtpdUser);
            Setting("OrderServerPassword", kPureFtpdPassword);
        }
        const Prepare prepare = [this, kind](const Draw& draw) {
            if (started_.elapsed() > 200000 && !StartPeers(kind)) return false;
            return relay_->SwitchTo(RelayMode(draw.fault)) && relay_->SetRate(draw.rate) &&
                   relay_->SetAnswerDelay(static_cast<int>(draw.holdSeconds * 1000));
        };
        const Settle settle = [](const Draw&, const std::string& stored) -> int64_t {
            SettleFile(stored);
            return -1;
        };
        Soak(name, false, defaultBase, 6, prepare, settle,
             [this] { return server_->Logs(); });
    }
    void TearDown() override {
        server_.reset();  // before the relay that holds its ports
        relay_.reset();
        work_.reset();
        OrderSoakTest::TearDown();
    }

    std::unique_ptr<TempFolder> work_;
    QElapsedTimer started_;  // since the relay started
    std::unique_ptr<Relay> relay_;
    std::unique_ptr<RealFtpServer> server_;
};

TEST_F(RealServerSoak, Vsftpd) {
    SoakReal(RealFtpKind::Vsftpd, "vsftpd", 3000);
}

TEST_F(RealServerSoak, Proftpd) {
    SoakReal(RealFtpKind::Proftpd, "proftpd", 4000);
}

TEST_F(RealServerSoak, PureFtpd) {
    SoakReal(RealFtpKind::PureFtpd, "pure-ftpd", 5000);
}

}  // namespace
