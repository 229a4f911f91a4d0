#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace qs {

// Lets one instance run at a time: a lock file named after the program's identifier
// in the user's private runtime folder (without one, in the private work folder under
// the temporary folder), held until this object goes.
class SingleInstanceGuard {
public:
    enum class State {
        Held,         // this instance holds the guard
        TakenByOther, // another instance is running
        Unguarded,    // no guard could be had; the program runs without one
    };

    // folder: where the lock lives; empty means the default above.
    explicit SingleInstanceGuard(const QString &folder = QString());
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    State state() const { return m_state; }
    // Where the lock lives (the running instance's socket lies beside it); empty when
    // there is no private place for it.
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    State m_state = State::Unguarded;
};

} // namespace qs
