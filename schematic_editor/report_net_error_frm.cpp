#include "schematic_editor/report_net_error_frm.h"

#include <QApplication>
#include <QStyle>

#include "platform/form_scale.h"
#include "schematic_editor/form_parts.h"
#include "schematic_editor/main_frm.h"

namespace wiremill {

namespace {
constexpr int32_t kWidth = 10650;
constexpr int32_t kHeight = 1650;
}  // namespace

ReportNetErrorFrm::ReportNetErrorFrm(const std::string& message, bool warning, QWidget* parent) : QDialog(parent) {
    PrepareDialog(this, "ReportNetErrorFrm", "Wiremill - Checking schematic for netlist errors", kWidth, kHeight);
    auto* icon = new QLabel(this);
    icon->setObjectName("picIcon");
    const int32_t side = platform::ScalePicture(36);
    icon->setPixmap(style()->standardIcon(warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxCritical)
                        .pixmap(side, side));
    const platform::ScaledRect iconPlace = platform::ScaleTwipsRect(300, 195, 540, 540);
    icon->setGeometry(iconPlace.Left, iconPlace.Top, side, side);

    errorTypeMsg_ = new QLabel(warning ? "Netlist Warning!" : "Netlist Error!", this);
    errorTypeMsg_->setObjectName("ErrorTypeMsg");
    errorTypeMsg_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    errorTypeMsg_->setWordWrap(true);
    QFont font("Arial");
    font.setPointSizeF(9.75);
    font.setBold(true);
    errorTypeMsg_->setFont(font);
    Place(errorTypeMsg_, 75, 930, 1005, 555);

    errorMsg_ = new QLabel(ToQString(message), this);
    errorMsg_->setObjectName("ErrorMsg");
    errorMsg_->setWordWrap(true);
    errorMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(errorMsg_, 1200, 105, 7800, 1500);
    // The longest messages (two NetNames on one net) need more lines than the design gave them: the
    // message and the dialog grow downwards until every line shows.
    const int32_t taller = errorMsg_->heightForWidth(errorMsg_->width()) - errorMsg_->height();
    if (taller > 0) {
        errorMsg_->resize(errorMsg_->width(), errorMsg_->height() + taller);
        setFixedSize(width(), height() + taller);
    }

    continueBtn_ = new QPushButton("Continue", this);
    continueBtn_->setObjectName("ContinueBtn");
    continueBtn_->setAutoDefault(false);
    Place(continueBtn_, 9150, 90, 1335, 390);
    cancelBtn_ = new QPushButton("Cancel", this);
    cancelBtn_->setObjectName("CancelBtn");
    cancelBtn_->setDefault(true);
    Place(cancelBtn_, 9150, 615, 1335, 390);
    dontShowWarningsCB_ = new QCheckBox("Do not show other warnings", this);
    dontShowWarningsCB_->setObjectName("DontShowWarningsCB");
    Place(dontShowWarningsCB_, 9150, 1110, 1365, 465);
    // The design wraps the caption onto two lines, which a check box here does not: the right column
    // and the dialog grow by what the caption needs on one line.
    const int32_t extra = dontShowWarningsCB_->sizeHint().width() - dontShowWarningsCB_->width();
    if (extra > 0) {
        dontShowWarningsCB_->resize(dontShowWarningsCB_->sizeHint().width(), dontShowWarningsCB_->height());
        setFixedSize(width() + extra, height());
    }
    // Not centred like the other dialogs: across the main window's middle, near its top, whichever
    // window is active when the check runs.
    QWidget* main = MainWindow();
    if (main == nullptr) main = parent != nullptr ? parent->window() : QApplication::activeWindow();
    if (main != nullptr) {
        const QRect m = main->geometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + m.height() / 20);
    }
    continueBtn_->setVisible(warning);
    dontShowWarningsCB_->setVisible(warning);

    connect(continueBtn_, &QPushButton::clicked, this, [this] { Finish(0); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { Finish(-1); });
}

void ReportNetErrorFrm::reject() {
    Finish(-1);
}

void ReportNetErrorFrm::Finish(int16_t cancelled) {
    doNotShow_ = dontShowWarningsCB_->isChecked() ? -1 : 0;
    cancelled_ = cancelled;
    done(cancelled == 0 ? QDialog::Accepted : QDialog::Rejected);
}

int16_t ShowNetlistReport(const std::string& message, int16_t warning, int16_t* doNotShow) {
    QWidget* parent = MainWindow();
    ReportNetErrorFrm dialog(message, warning != 0, parent != nullptr ? parent : QApplication::activeWindow());
    dialog.exec();
    *doNotShow = dialog.DoNotShow();
    return dialog.Cancelled();
}

}  // namespace wiremill
