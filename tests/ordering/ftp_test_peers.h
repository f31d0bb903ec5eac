// The servers the file-transfer tests talk to, all on 127.0.0.1 at free ports: a real one (pyftpdlib,
// started with /usr/bin/python3, plain or with TLS and a certificate the test makes) and a scripted
// peer on QTcpServer whose replies a test bends to provoke each failure.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/message_box_recorder.h"

// A file's bytes ("" when it cannot be read), and a file written with exactly the bytes.
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
// n bytes of a pattern that repeats only far apart, every byte value among them.
std::string Pattern(size_t n);

// Presses the transfer window's Cancel button as the user does (nothing while no window is open).
void PressTransferCancel();
// Monotonic seconds of the last PressTransferCancel, 0 before any.
double LastTransferCancelPress();
// Whether Cancel can be pressed there (false while no window is open).
bool TransferCancelEnabled();

// While it lives, what the transfer window showed at each box the recorder takes: whether the window
// was loaded and on the screen, and its status text.
class TransferWindowAtBoxes {
   public:
    struct Look {
        std::string box;
        bool windowLoaded = false;
        bool windowOnScreen = false;
        std::string status;
    };
    explicit TransferWindowAtBoxes(MessageBoxRecorder& boxes);
    ~TransferWindowAtBoxes();
    TransferWindowAtBoxes(const TransferWindowAtBoxes&) = delete;
    TransferWindowAtBoxes& operator=(const TransferWindowAtBoxes&) = delete;
    const std::vector<Look>& Looks() const { return looks_; }
    void Clear() { looks_.clear(); }

   private:
    MessageBoxRecorder& boxes_;
    std::vector<Look> looks_;
};

// While started, presses Cancel once, as soon as the condition holds, asked every 10 ms while events run
// (or, with 0, at every pass of the event loop: between two chunks of an upload). A second press takes
// another Start (the client may offer Cancel again after the first press, to end a wait).
class CancelWhen {
   public:
    explicit CancelWhen(std::function<bool()> condition);
    void Start(int intervalMs = 10) { timer_.start(intervalMs); }
    void Stop() { timer_.stop(); }

   private:
    std::function<bool()> condition_;
    QTimer timer_;
};

// ... once the transfer window's status reads the given text.
class CancelAtStatus : public CancelWhen {
   public:
    explicit CancelAtStatus(std::string status);
};

// ... a second press, once the status reads the given text and a second has passed since the press
// before it (a quicker one is the same press, as in a double-click).
class CancelAgainAtStatus : public CancelWhen {
   public:
    explicit CancelAgainAtStatus(std::string status);
};

// A certificate and key in one PEM file for the given subjectAltName ("DNS:localhost,IP:127.0.0.1").
// False when the openssl tool is missing or fails.
bool MakeTestCertificate(const std::string& folder, const std::string& name, const std::string& altNames,
                         std::string* pemPath);

// A test certificate authority: its certificate (the file to trust) and, beside it, its key.
bool MakeTestCa(const std::string& folder, std::string* caCertificate);
// A certificate the test authority signs for the common name, with the subjectAltName when altNames
// is not empty ("" makes a certificate that names its host in the subject alone); certificate and key
// in one PEM file.
bool MakeCaSignedCertificate(const std::string& folder, const std::string& name, const std::string& commonName,
                             const std::string& altNames, const std::string& caCertificate, std::string* pemPath);

class FtpServerProcess {
   public:
    // Serves the folder; with a certificate, TLS is required.
    FtpServerProcess(const std::string& root, const std::string& certificate = "");
    // The awkward server (tests/ordering/ftp_awkward_server.py) serving the folder, bent by its options
    // ("--split", "--silent", "PBSZ" ...); with a certificate it offers TLS.
    struct Awkward {
        std::vector<std::string> options;
    };
    FtpServerProcess(const std::string& root, const std::string& certificate, const Awkward& awkward);
    ~FtpServerProcess();
    int port() const { return port_; }
    std::string Log();  // what the server logged so far ("<- TYPE I" for each command)

   private:
    void Start(const QStringList& arguments);
    QProcess process_;
    int port_ = 0;
    std::string log_;
};

// A control connection that answers each command line with the reply of its handler. The default
// handlers log in, set the type, enter passive mode on a data listener of its own, serve RETR from
// `files`, collect STOR into `stored` and answer QUIT.
class ScriptedPeer {
   public:
    ScriptedPeer();
    ~ScriptedPeer();
    int port() const { return control_.serverPort(); }

    // Sent in pieces as soon as the client connects (empty: silence).
    std::vector<std::string> greeting{"220 ready\r\n"};
    // command word -> handler(argument) returning the reply bytes ("" sends nothing).
    std::map<std::string, std::function<std::string(const std::string&)>> handlers;
    std::map<std::string, std::string> files;   // RETR contents by name
    std::map<std::string, std::string> stored;  // STOR contents by name
    std::vector<std::string> commands;          // every command line received, in order
    std::string passiveAddress = "127,0,0,1";   // the address the 227 reply names
    int64_t dropDataAfter = -1;                 // RETR: close the data connection after this many bytes
    std::string afterDrop = "426 Connection closed; transfer aborted.\r\n";

    void Send(const std::string& bytes);
    void CloseControl();  // ends the control connection from the server's side
    int Count(const std::string& word) const;

   private:
    void OnControlData();
    void OnCommand(const std::string& line);
    void StartRetr(const std::string& name);
    void StartStor(const std::string& name);

    QTcpServer control_;
    QTcpServer data_;
    QPointer<QTcpSocket> client_;
    QPointer<QTcpSocket> dataClient_;
    QByteArray pending_;
    std::string storName_;
    std::function<void()> onDataConnected_;
};
