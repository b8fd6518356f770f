/*
 * Builds a plain-text summary of the program and the machine it runs on: version, operating system
 * and kernel, whether a battery is present, and the processor model. SystemFacts reads all of
 * these from files beneath a root folder given at construction, so the same code can read the
 * running system at "/" or a copied file tree elsewhere. QSysInfo is used as a fallback only when
 * that root is "/". SystemSummary asks one SystemFacts for each line and joins the lines with CRLF
 * ends; the DirectX and ADO lines are tried only when IsMorvelEdition() is true.
 */
#include "systeminfo.h"

#include "game/programinfo.h"
#include "services/utility.h"

#include <quaxel_version.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace {

// The files read here are a few lines long; anything larger is not what we look for.
constexpr qint64 MaxFactFileSize = 64 * 1024;

// The first line of a small text file without its line break; empty when unreadable.
QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // trimmed() drops the line break and any surrounding blanks, so "Battery\n" compares equal to
    // "Battery".
    return QString::fromUtf8(file.readLine(MaxFactFileSize)).trimmed();
}

// The value of "model name" in a cpuinfo file, as the kernel wrote it after ": ".
QString cpuModelName(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // One block per processor; the first one names them all. Files under /proc report
    // a size of 0, so read until a line comes back empty rather than asking atEnd().
    for (;;) {
        const QByteArray raw = file.readLine(MaxFactFileSize);
        if (raw.isEmpty())
            break;
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // The key is trimmed before comparing, so a key padded with tabs or spaces before the
        // colon still matches; lines with no colon or another key are skipped.
        if (colon < 0 || line.left(colon).trimmed() != QLatin1String("model name"))
            continue;
        QString value = line.mid(colon + 1);
        // Only the one space after the colon is removed; the rest of the value is kept exactly as
        // written.
        if (value.startsWith(QLatin1Char(' ')))
            value.remove(0, 1);
        return value;
    }
    return {};
}

// A value of an os-release file: unquoted, with its backslash escapes resolved.
QString osReleaseValue(QString value)
{
    value = value.trimmed();
    // Matching outer quotes are removed first, then each backslash is dropped and the character
    // after it kept, so "A \"B\"" in quotes becomes A "B". A backslash that is the last character
    // stays.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size())
            ++i;
        plain.append(value.at(i));
    }
    return plain;
}

QString prettyOsName(const QString &root)
{
    // etc/os-release is tried before usr/lib/os-release. A file that is missing, too large, or has
    // an empty PRETTY_NAME lets the next file be tried.
    for (const char *relative : { "etc/os-release", "usr/lib/os-release" }) {
        QFile file(root + QLatin1String(relative));
        if (file.size() > MaxFactFileSize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QLatin1String key("PRETTY_NAME=");
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine(MaxFactFileSize));
            if (line.startsWith(key)) {
                const QString name = osReleaseValue(line.mid(key.size()));
                if (!name.isEmpty())
                    return name;
            }
        }
    }
    return {};
}

bool isBattery(const QDir &supply)
{
    // A supply counts as a battery only if every check passes; the capacity must parse as a number
    // from 1 to 100, so a missing capacity file or a value of 0 rules it out.
    if (firstLine(supply.filePath(QStringLiteral("type"))) != QLatin1String("Battery"))
        return false;
    // Wireless mice and keyboards report their batteries too, with the scope "Device".
    if (firstLine(supply.filePath(QStringLiteral("scope"))) == QLatin1String("Device"))
        return false;
    if (firstLine(supply.filePath(QStringLiteral("present"))) == QLatin1String("0"))
        return false;
    bool ok = false;
    const int capacity = firstLine(supply.filePath(QStringLiteral("capacity"))).toInt(&ok);
    return ok && capacity >= 1 && capacity <= 100;
}

} // namespace

QString FileVersionText()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QUAXEL_VERSION_MAJOR)
        .arg(QUAXEL_VERSION_MINOR)
        .arg(QUAXEL_VERSION_PATCH)
        .arg(QUAXEL_VERSION_TWEAK);
}

SystemFacts::SystemFacts(QString root)
    : m_root(std::move(root))
{
    // Relative paths are appended without a separator, so "/mnt/x" must become "/mnt/x/" before it
    // can yield "/mnt/x/proc/cpuinfo".
    if (!m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
}

QString SystemFacts::ProcessorName() const
{
    return NormalizedProcessorName(cpuModelName(m_root + QLatin1String("proc/cpuinfo")));
}

bool SystemFacts::IsNotebook() const
{
    const QDir supplies(m_root + QLatin1String("sys/class/power_supply"));
    // Entries are sorted by name, and the first battery found ends the search.
    const QStringList names = supplies.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names)
        if (isBattery(QDir(supplies.filePath(name))))
            return true;
    return false;
}

QString SystemFacts::OperatingSystemName() const
{
    // QSysInfo describes the machine actually running, so it fills gaps only when the root is "/".
    // Any other root with no os-release name falls back to "Linux", with no kernel part if
    // osrelease is unreadable.
    const bool running = m_root == QLatin1String("/");
    QString name = prettyOsName(m_root);
    if (name.isEmpty())
        name = running ? QSysInfo::prettyProductName() : QStringLiteral("Linux");
    QString kernel = firstLine(m_root + QLatin1String("proc/sys/kernel/osrelease"));
    if (kernel.isEmpty() && running)
        kernel = QSysInfo::kernelVersion();
    if (!kernel.isEmpty())
        name += QStringLiteral(" Kernel: ") + kernel;
    // The architecture always comes from the running machine, even when another root is read.
    // Result shape: "Name Kernel: K arch".
    return name + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture();
}

bool DirectXVersion(quint16 &major, quint16 &minor)
{
    major = 0;
    minor = 0;
    return false;
}

QString AdoVersion()
{
    return QStringLiteral("0.0");
}

QString SystemSummary(const SystemFacts &facts)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = ProgramName() + QStringLiteral(" Version ") + FileVersionText() + crlf
        + ProgramInfo::creditLineWithYear(QDate::currentDate()) + crlf;
    // The system line keeps a space before its CRLF.
    text += QStringLiteral("System: ") + facts.OperatingSystemName() + QLatin1Char(' ') + crlf;
    text += (facts.IsNotebook() ? QCoreApplication::translate("SystemSummary", "Computer (Notebook): ")
                                : QCoreApplication::translate("SystemSummary", "Computer (PC-System): "))
        + facts.ProcessorName() + crlf;
    if (IsMorvelEdition()) {
        quint16 major = 0;
        quint16 minor = 0;
        if (DirectXVersion(major, minor))
            text += QStringLiteral("DirectX Vers. %1.%2").arg(major).arg(minor) + crlf;
        const QString ado = AdoVersion();
        if (ado != QLatin1String("0.0"))
            text += QStringLiteral("ADO Vers. ") + ado + crlf;
    }
    return text;
}
