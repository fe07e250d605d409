#pragma once

#include <QString>

// The names of the files of a framed export, all formed from one base name.
namespace corvalle {

class FrameNames {
public:
    // The base is the export file name up to the first "." of its last path component.
    // That stem loses its last character when longer than 7, takes a "_" when shorter and
    // stays at exactly 7; when a frame file would then carry the export file's own name, the
    // base takes another "_".
    explicit FrameNames(const QString& exportFileName);

    const QString& base() const { return base_; }
    QString firstPage() const { return base_ + QLatin1String("m.htm"); }
    // The page after `pages` pages (from 1); from 10 on the base loses one character first.
    QString page(int pages) const;
    QString contents() const { return base_ + QLatin1String("c.htm"); }
    QString banner() const { return base_ + QLatin1String("b.htm"); }

private:
    bool couldName(const QString& fileName) const;

    QString base_;
};

} // namespace corvalle
