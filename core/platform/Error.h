#pragma once

#include <QString>
#include <stdexcept>

namespace qs {

// An error meant for the user: its message says what went wrong and names the file.
// Nothing catches it on the way up but the top-level error report.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The message of any exception, for the top-level error report.
inline QString messageOf(const std::exception &e) {
    if (auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace qs
