/*
 * Decimal numbers are formatted and parsed with one process-wide QLocale. It is the system's until
 * SetNumberLocale picks one by name; an empty name goes back to the system's. Output never has
 * group separators. Parsing trims spaces and leaves the value untouched when it fails.
 */
#include <QLocale>

#include "platform/locale_numbers.h"

namespace platform {

namespace {
QLocale& Locale() {
    static QLocale locale = QLocale::system();
    return locale;
}
}  // namespace

void SetNumberLocale(const std::string& name) {
    Locale() = name.empty() ? QLocale::system() : QLocale(QString::fromStdString(name));
    Locale().setNumberOptions(QLocale::OmitGroupSeparator);
}

std::string FormatDecimal(double value, int decimals) {
    QLocale l = Locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', decimals).toStdString();
}

std::string DecimalSeparator() { return QString(Locale().decimalPoint()).toStdString(); }

bool ParseDecimal(const std::string& text, double* value) {
    bool ok = false;
    double v = Locale().toDouble(QString::fromStdString(text).trimmed(), &ok);
    if (ok) *value = v;
    return ok;
}

}  // namespace platform
