/*
 * Builds a modal information box about custom components: an information icon, wrapped explanatory
 * text, a button that opens the help topic on making components, the folder the custom component
 * files are kept in, and OK. The folder comes from the program roles when the box is built.
 * ShowComponentInfoDialog makes one over the active window and runs it until OK or close.
 */
#include "components/dialogs/component_info_frm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "components/dialogs/dialog_helpers.h"
#include "layout_document/program_roles.h"

namespace {

QLabel* WrappedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Wrapped labels get at least sixty average characters of width, so a long paragraph or folder
    // path breaks into lines instead of collapsing to a narrow column.
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);
    return label;
}

}  // namespace

ComponentInfoFrm::ComponentInfoFrm(QWidget* parent) : QDialog(parent) {
    auto* column = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    column->addWidget(icon);
    column->addWidget(WrappedLabel("Text1Msg",
                                   "Tracemill includes many components that you can use to create your PCB.  If "
                                   "you need one not found in our library, you can easily build your own.  ",
                                   this));
    auto* guide = new QPushButton("Learn how to create your own components...", this);
    guide->setObjectName("QuickStartGuideBtn");
    column->addWidget(guide);
    column->addWidget(WrappedLabel("Label1",
                                   "The components that you create are saved in individual files.  We recommend "
                                   "backing them up and copying them to other computers where you have Tracemill "
                                   "installed.  You will find your components saved in the directory:",
                                   this));
    std::string folder = CallGetCustomFilesDirectory();
    // Only one trailing slash is dropped, so a folder such as "a/b/" shows as "a/b"; an empty
    // folder string is shown empty.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    column->addWidget(WrappedLabel("TracemillDirectoryTxt", QString::fromStdString(folder), this));
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    PrepareComponentDialog(this, "ComponentInfoFrm", "Component information");
    connect(guide, &QPushButton::clicked, this,
            [] { CallShowHelpFile("Tracemill.hlp", "MakingCustomComponents"); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowComponentInfoDialog() {
    // Parented to the active window and run with exec, so the caller waits until the box is
    // closed.
    ComponentInfoFrm dialog(QApplication::activeWindow());
    dialog.exec();
}
