// Answers the modal pages and dialogs a test provokes, by object name, beside the message-box sink:
// each step names the page it expects, fills its controls and presses a button. Every modal dialog
// shown while the script lives takes the next step; a dialog the script did not expect (or one shown
// after the last step) is noted as a problem and closed, so a test never hangs on it. A step whose
// button leaves the page open (a check that failed, a button that opened a box) lets the next step
// answer the same page again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QDialog;
class QObject;

class PageScript {
   public:
    using Fill = std::function<void(QDialog*)>;

    PageScript();
    ~PageScript();
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    // The next page: its object name, what to do with its controls, then the button to press.
    PageScript& Answer(const std::string& page, const std::string& button, Fill fill = {});
    // Sets text boxes (by object name) to texts and checks option buttons, then presses the button.
    PageScript& Type(const std::string& page, const std::map<std::string, std::string>& texts,
                     const std::string& button);

    // The object names of the modal dialogs shown, in order (a page left open and answered again counts
    // once per answer).
    const std::vector<std::string>& Shown() const { return shown_; }
    // The window captions of the shown dialogs, in the same order.
    const std::vector<std::string>& Captions() const { return captions_; }
    // Unexpected dialogs, missing buttons; empty when the script went as written.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Steps not yet used.
    size_t Remaining() const { return steps_.size() - next_; }

    // Fill helpers usable inside a step.
    static void SetText(QDialog* page, const std::string& name, const std::string& text);
    static void Check(QDialog* page, const std::string& name);
    static void Select(QDialog* page, const std::string& name, const std::string& item);
    // Each control named in the map: a text box gets the text, an option or check button is clicked,
    // a list selects the row of that text.
    static void FillControls(QDialog* page, const std::map<std::string, std::string>& values);

   private:
    struct Step {
        std::string page;
        std::string button;
        Fill fill;
    };
    class Watcher;
    void OnShown(QDialog* dialog);
    void Act(QDialog* dialog);

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<std::string> shown_;
    std::vector<std::string> captions_;
    std::vector<std::string> problems_;
    std::unique_ptr<Watcher> watcher_;
};
