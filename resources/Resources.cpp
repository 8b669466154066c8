/*
 * Keeps one process-wide language module, plus the number of the language whose file in the
 * default folder that module was read from. Text lookups ask the module first and fall back to
 * built-in texts when it has no entry. LoadLanguageResources swaps in a new module only after a
 * full successful read, and every swap goes through SetCurrentResources, which clears the recorded
 * language. Because of that, ProductTitle reuses the current module only when it really is that
 * language's default-folder file, and otherwise reads the file itself. FormatText is a
 * self-contained printf-style formatter over QVariant arguments that never reads past the supplied
 * list.
 */
#include "resources/Resources.h"

#include <QDir>
#include <QFile>

#include "resources/BuiltinStrings.h"
#include "resources/DataDirectory.h"
#include "resources/LanguageTables.h"

namespace qrb {

namespace {

// A function-local static is built on first use. A default-constructed module is empty, so every
// lookup falls back to the built-in texts until a module is set.
LanguageModule& Current() {
    static LanguageModule module;
    return module;
}

// The language whose file in the executable's folder the current module is, or -1.
int& LoadedLanguage() {
    static int language = -1;
    return language;
}

constexpr const char* kBuiltinDescription = "上位机数据管理软件";
constexpr const char* kBuiltinVersion = "4.10.1.0";

}  // namespace

const LanguageModule& CurrentResources() { return Current(); }

void SetCurrentResources(LanguageModule module) {
    Current() = std::move(module);
    // A module set directly is not known to be a default-folder language file. Setting -1 stops
    // ProductTitle from mistaking it for one; LoadLanguageResources sets the number again after
    // this call.
    LoadedLanguage() = -1;
}

QString LoadText(int id) {
    // Only an absent entry falls back. A text the module has, even an empty one, is used as it is.
    if (std::optional<std::string> text = Current().String(id)) return QString::fromStdString(*text);
    return QString::fromStdString(BuiltinString(id));
}

QString MenuText(int menuId, const std::string& key, const char* builtin) {
    if (std::optional<std::string> text = Current().MenuText(menuId, key)) return QString::fromStdString(*text);
    return QString::fromUtf8(builtin);
}

QString DialogText(int dialogId, const std::string& key, const char* builtin) {
    if (std::optional<std::string> text = Current().DialogText(dialogId, key)) return QString::fromStdString(*text);
    return QString::fromUtf8(builtin);
}

QString LanguageFilePath(int language, const QString& directory) {
    const char* name = LanguageFileName(language);
    if (!name) return QString();
    // An empty directory means the program's data folder. This is also the case
    // LoadLanguageResources records in LoadedLanguage.
    QString dir = directory.isEmpty() ? ProgramDataDirectory() : directory;
    return QDir(dir).filePath(QString::fromLatin1(name));
}

bool LoadLanguageResources(int language, const QString& directory) {
    QString path = LanguageFilePath(language, directory);
    if (path.isEmpty()) return false;
    LanguageModule module;
    // The file is read into a local module first, so a failed read leaves the current resources
    // untouched.
    if (!module.Load(QFile::encodeName(path).toStdString())) return false;
    SetCurrentResources(std::move(module));
    // The language is recorded only for the default folder, because ProductTitle reuses the module
    // only for calls with an empty directory.
    if (directory.isEmpty()) LoadedLanguage() = language;
    return true;
}

QString ProductTitle(int language, const QString& directory) {
    QString description, version;
    // Any index outside 1 to 3, including 0 and negative values, takes the built-in pair.
    if (language >= 1 && language <= 3) {
        // The run's own language is loaded already: its file is not parsed again.
        const bool loaded = directory.isEmpty() && language == LoadedLanguage();
        LanguageModule read;
        // The reference binds either to the loaded module or to the local one. The local one stays
        // empty when it is not needed.
        const LanguageModule& module = loaded ? Current() : read;
        // Short-circuit: the file is parsed only when it is not already the current module. A
        // failed read leaves both texts empty.
        if (loaded || read.Load(QFile::encodeName(LanguageFilePath(language, directory)).toStdString())) {
            description = QString::fromStdString(module.VersionValue("FileDescription"));
            version = QString::fromStdString(module.VersionValue("FileVersion"));
        }
    } else {
        description = QString::fromUtf8(kBuiltinDescription);
        version = QString::fromLatin1(kBuiltinVersion);
    }
    // For example, description "X" and version "1.0" give "X V1.0"; two empty texts give " V".
    return description + QStringLiteral(" V") + version;
}

// The format is walked one character at a time. Each conversion takes the next argument, and past
// the end of the list it gets an invalid QVariant, which converts to 0 or to an empty string.
QString FormatText(const QString& format, std::initializer_list<QVariant> arguments) {
    QString out;
    auto next = arguments.begin();
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // "%%" writes a single percent sign and consumes no argument.
        if (i + 1 < n && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // %[flags][width][.precision][length]conversion
        qsizetype j = i + 1;
        bool leftAlign = false, zeroPad = false, plus = false;
        // All five printf flags are skipped, but only '-', '0' and '+' change the output.
        for (; j < n && QStringView(u"-0+ #").contains(format[j]); ++j) {
            if (format[j] == u'-') leftAlign = true;
            if (format[j] == u'0') zeroPad = true;
            if (format[j] == u'+') plus = true;
        }
        int width = 0, precision = -1;
        // Width stops taking digits once it reaches 1000, so it never exceeds 9999. A digit left
        // over then becomes the conversion character and is copied literally by the default case.
        for (; j < n && format[j].isDigit() && width < 1000; ++j) width = width * 10 + format[j].digitValue();
        if (j < n && format[j] == u'.') {
            precision = 0;
            for (++j; j < n && format[j].isDigit() && precision < 100; ++j) precision = precision * 10 + format[j].digitValue();
        }
        while (j < n && QStringView(u"hlLqjzt").contains(format[j])) ++j;
        // A '%' sequence that runs to the end of the text without a conversion character is copied
        // unchanged.
        if (j >= n) {
            out += format.mid(i);
            break;
        }
        QChar conversion = format[j];
        // The argument is consumed before the switch, so even an unknown conversion uses up one
        // argument.
        QVariant value = next != arguments.end() ? *next++ : QVariant();
        QString piece;
        switch (conversion.unicode()) {
        case u'd':
        case u'i':
            piece = QString::number(value.toLongLong());
            if (plus && !piece.startsWith(u'-')) piece.prepend(u'+');
            break;
        case u'u':
            piece = QString::number(value.toULongLong());
            break;
        case u'x':
        case u'X':
            piece = QString::number(value.toULongLong(), 16);
            if (conversion == u'X') piece = piece.toUpper();
            break;
        case u'f':
        case u'F':
            // Precision defaults to 6, as in printf: 3.14159 with "%.2f" gives "3.14".
            piece = QString::number(value.toDouble(), 'f', precision < 0 ? 6 : precision);
            if (plus && !piece.startsWith(u'-')) piece.prepend(u'+');
            break;
        case u'e':
        case u'E':
            // The conversion letter is passed straight to QString::number, so 'E' gives an
            // upper-case exponent. The '+' flag is not applied here or for 'g'.
            piece = QString::number(value.toDouble(), conversion.toLatin1(), precision < 0 ? 6 : precision);
            break;
        case u'g':
        case u'G':
            piece = QString::number(value.toDouble(), conversion.toLatin1(), precision < 0 ? 6 : precision);
            break;
        case u's':
        case u'S':
            piece = value.toString();
            if (precision >= 0) piece = piece.left(precision);
            break;
        case u'c':
            // For %c, a string argument gives its first character; any other value is taken as a
            // character code.
            piece = value.typeId() == QMetaType::QString ? value.toString().left(1) : QString(QChar(value.toInt()));
            break;
        default:
            // Not a conversion: the text stays as written.
            piece = format.mid(i, j - i + 1);
            break;
        }
        if (piece.size() < width) {
            // Zero fill applies only when right-aligned and never to %s. The sign stays in front:
            // "%05d" with -42 gives "-" + "0042" = "-0042".
            QChar fill = zeroPad && !leftAlign && conversion != u's' ? u'0' : u' ';
            if (leftAlign) piece = piece.leftJustified(width, u' ');
            else if (fill == u'0' && (piece.startsWith(u'-') || piece.startsWith(u'+')))
                piece = piece.left(1) + piece.mid(1).rightJustified(width - 1, u'0');
            else piece = piece.rightJustified(width, fill);
        }
        out += piece;
        // i lands on the conversion character, and the loop's ++i then moves past it.
        i = j;
    }
    return out;
}

}  // namespace qrb
