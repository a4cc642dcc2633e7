#pragma once
// The program run as a user runs it from a shell, for every test that drives
// the command line as a process (and for the tools those tests read its
// output with): the arguments, the environment (the test's own in the UTF-8
// locale, with changes), the working folder, and what came back: standard
// output's bytes, standard error's text and the exit status.
//
// The target that includes this defines MOTOTYOU_PROGRAM, the program's path.

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

struct RunOptions {
    QMap<QString, QString> environment; // variables set, e.g. MOTOTYOU_BOOKS_REST_MS, XDG_CONFIG_HOME
    QStringList unset;                  // variables removed
    bool noDisplay = false;             // neither DISPLAY nor WAYLAND_DISPLAY nor a Qt platform
    QString workingFolder;              // empty: the test's own
    QStringList wrapper;                // a program that runs it: wrapper..., program, arguments...
    QString standardOutput;             // a file to write standard output into
    int standardOutputFd = -1;          // a descriptor to be the program's standard output
    qint64 fileSizeLimitBytes = 0;      // a "full disk" for the files the program writes
    // Only a guard against a hang, wide enough for a year archived under the
    // sanitizers on a busy machine: nothing here measures time.
    int timeoutMs = 300000;

    // RunOptions().with("XDG_CONFIG_HOME", folder), RunOptions().under(wrapper)
    RunOptions& with(const QString& name, const QString& value) {
        environment.insert(name, value);
        return *this;
    }
    RunOptions& under(const QStringList& program) {
        wrapper = program;
        return *this;
    }
};

struct RunResult {
    bool finished = false; // false: still running at the guard, and killed
    int status = -1;       // the exit status; -1: ended by a signal or hung
    QByteArray out;        // standard output's bytes
    QString err;           // standard error, UTF-8
    QString text() const { return QString::fromUtf8(out); }
};

inline QString MototyouProgram() {
    return QStringLiteral(MOTOTYOU_PROGRAM);
}

// Starts `program arguments` and returns at once, for a test that watches or
// signals the run before it ends (FinishRun then collects it).
inline std::unique_ptr<QProcess> StartProgram(const QString& program, const QStringList& arguments,
                                              const RunOptions& options = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (auto it = options.environment.begin(); it != options.environment.end(); ++it)
        env.insert(it.key(), it.value());
    QStringList unset = options.unset;
    if (options.noDisplay)
        unset << QStringLiteral("DISPLAY") << QStringLiteral("WAYLAND_DISPLAY")
              << QStringLiteral("QT_QPA_PLATFORM");
    for (const QString& name : unset)
        env.remove(name);
    p->setProcessEnvironment(env);
    if (!options.workingFolder.isEmpty())
        p->setWorkingDirectory(options.workingFolder);
    if (!options.standardOutput.isEmpty())
        p->setStandardOutputFile(options.standardOutput);
    const rlim_t limit = static_cast<rlim_t>(options.fileSizeLimitBytes);
    const int standardOutputFd = options.standardOutputFd;
    p->setChildProcessModifier([limit, standardOutputFd] {
        // A broken pipe as a program started from a shell meets it: by default a signal.
        std::signal(SIGPIPE, SIG_DFL);
        if (limit > 0) {
            // Writes beyond the limit fail with EFBIG, as on a full disk, instead of a signal.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit l{limit, limit};
            setrlimit(RLIMIT_FSIZE, &l);
        }
        if (standardOutputFd >= 0)
            ::dup2(standardOutputFd, STDOUT_FILENO);
    });
    if (options.wrapper.isEmpty())
        p->start(program, arguments);
    else
        p->start(options.wrapper.first(), options.wrapper.mid(1) + QStringList{program} + arguments);
    return p;
}

// Waits for a started run to end; one that outlives the guard is killed and
// fails the test that ran it.
inline RunResult FinishRun(QProcess& p, int timeoutMs = RunOptions{}.timeoutMs) {
    RunResult r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        ADD_FAILURE() << "still running after " << timeoutMs << " ms: " << p.program().toStdString() << ' '
                      << p.arguments().join(QLatin1Char(' ')).left(400).toStdString();
        p.kill();
        p.waitForFinished();
    }
    r.status = r.finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline RunResult RunProgram(const QString& program, const QStringList& arguments,
                            const RunOptions& options = {}) {
    const std::unique_ptr<QProcess> p = StartProgram(program, arguments, options);
    return FinishRun(*p, options.timeoutMs);
}

// `mototyou arguments`, as a user types it.
inline std::unique_ptr<QProcess> StartMototyou(const QStringList& arguments, const RunOptions& options = {}) {
    return StartProgram(MototyouProgram(), arguments, options);
}
inline RunResult RunMototyou(const QStringList& arguments, const RunOptions& options = {}) {
    return RunProgram(MototyouProgram(), arguments, options);
}
