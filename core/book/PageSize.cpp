/*
 * Reads a typed page size into points and maps page fits to and from their names. parsePageSize
 * trims and lower-cases the text, tries "first", then the table of named sizes, and hands what is
 * left to measured, which reads WIDTHxHEIGHT with a unit. Sizes come back with the shorter side
 * first, whichever way round they were typed. A refusal is a value with both sides 0 and the
 * reason in error, so error has to be looked at before the sides.
 */
#include "core/book/PageSize.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace qs {

namespace {

struct NamedSize {
    const char *name;
    double width; // points
    double height;
};

// Points per millimetre: an inch is 72 points or 25.4 mm, so 210 mm is about 595.3 points.
constexpr double kMillimetre = 72.0 / 25.4;

// The names must be in lower case, since the typed text is lower-cased before it is compared with
// them.
constexpr std::array<NamedSize, 5> kNamedSizes{{
    {.name = "a4", .width = 210 * kMillimetre, .height = 297 * kMillimetre},
    {.name = "letter", .width = 612, .height = 792},
    {.name = "legal", .width = 612, .height = 1008},
    {.name = "a3", .width = 297 * kMillimetre, .height = 420 * kMillimetre},
    {.name = "a5", .width = 148 * kMillimetre, .height = 210 * kMillimetre},
}};

// Any unit but mm and in counts as points, so the caller has to refuse unknown units first.
double unitLength(const QString &unit) {
    if (unit == "mm")
        return kMillimetre;
    if (unit == "in")
        return 72;
    return 1; // pt
}

PageSizeValue refused(const QString &why) {
    return {.first = false, .shorter = 0, .longer = 0, .error = why};
}

PageSizeValue measured(const QString &text) {
    // Takes "210", "8.5" and ".5" but not "8.". The unit may be empty here, so that "210x297" is
    // told about its unit and not about its form.
    static const QRegularExpression form(
        QStringLiteral("^([0-9]*\\.?[0-9]+)\\s*x\\s*([0-9]*\\.?[0-9]+)\\s*([a-z]*)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return refused(QString("\"%1\" is no page size: give %2 or WIDTHxHEIGHT with a unit, "
                               "such as 210x297mm")
                           .arg(text, pageSizeNames().join(", ")));
    const QString unit = match.captured(3);
    if (unit != "mm" && unit != "in" && unit != "pt")
        return refused(QString("\"%1\": the unit must be mm, in or pt").arg(text));
    const double width = match.captured(1).toDouble() * unitLength(unit);
    const double height = match.captured(2).toDouble() * unitLength(unit);
    // A little room for sizes written in rounded millimetres or inches.
    if (std::min(width, height) < kSmallestPageSide - 0.5 ||
        std::max(width, height) > kLargestPageSide + 0.5)
        return refused(
            QString("\"%1\": each side must be from 1 inch to 200 inches (25.4 to 5080 mm)")
                .arg(text));
    // "11x8.5in" gives shorter 612 and longer 792.
    return {.first = false,
            .shorter = std::min(width, height),
            .longer = std::max(width, height),
            .error = QString()};
}

} // namespace

QString pageSizeText(const QString &typed) {
    return typed.trimmed().toLower();
}

PageSizeValue parsePageSize(const QString &typed) {
    const QString text = pageSizeText(typed);
    if (text == "first")
        return {.first = true, .shorter = 0, .longer = 0, .error = QString()};
    for (const NamedSize &size : kNamedSizes)
        if (text == size.name)
            return {.first = false,
                    .shorter = std::min(size.width, size.height),
                    .longer = std::max(size.width, size.height),
                    .error = QString()};
    return measured(text);
}

QStringList pageSizeNames() {
    QStringList names;
    for (const NamedSize &size : kNamedSizes)
        names.append(size.name);
    names.append("first");
    return names;
}

QString pageFitName(PageFit fit) {
    switch (fit) {
    case PageFit::Fit:
        return QStringLiteral("fit");
    case PageFit::Fill:
        return QStringLiteral("fill");
    case PageFit::Shrink:
        break;
    }
    return QStringLiteral("shrink");
}

// Compares against pageFitName, so a new fit needs a case there and a place in this list.
std::optional<PageFit> pageFitNamed(const QString &name) {
    for (PageFit fit : {PageFit::Shrink, PageFit::Fit, PageFit::Fill})
        if (name.trimmed().toLower() == pageFitName(fit))
            return fit;
    return std::nullopt;
}

} // namespace qs
