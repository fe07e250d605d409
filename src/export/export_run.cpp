/*
 * Runs one export from opening the tables to renaming the finished files. The writer's start, the
 * reading loop, the writer's end and commitAll() form one chain that stops at the first failure,
 * after which the staged files are dropped and the message is shown. Cancel is no failure: the
 * loop ends early but the chain goes on, so the records read so far become the export.
 */
#include "export/export_run.h"

#include <QFileInfo>

#include "data/prompter.h"
#include "export/category_pieces.h"
#include "export/export_writer.h"
#include "export/staged_files.h"

namespace corvalle {
namespace {

// The bookmark files group by category whatever the chosen order.
int readKey(const ExportOptions& options)
{
    return options.order == ExportOrder::Description && options.type != ExportType::Bookmarks &&
                   options.type != ExportType::Xbel
               ? LocationsTable::K_Description
               : LocationsTable::K_CategoryLocation;
}

bool readAll(DataStore& store, const ExportOptions& options, ExportWriter& writer,
             const ExportProgress& progress, ExportResult& result)
{
    const qint64 total = progress ? store.locations.records() : 0;
    // Both sides are trimmed and upper-cased, so " news" matches "News".
    const QString wanted = options.category.trimmed().toUpper();
    auto cursor = store.locations.read(readKey(options));
    LocationRecord r;
    qint64 read = 0;
    while (cursor.next(r)) {
        ++read;
        if (!options.selectedOnly || r.category.clippedText().trimmed().toUpper() == wanted) {
            if (!writer.add(r))
                return false;
            ++result.locations;
        }
        // Skipped records count as read too, so the bar reaches the end even when few locations
        // are selected.
        if (progress && !progress(read, total)) {
            result.cancelled = true;
            break;
        }
    }
    return true;
}

} // namespace

ExportResult runExport(DataStore& store, const ExportOptions& options,
                       const ExportProgress& progress)
{
    ExportResult result;
    if (store.locations.open() != NoError || store.catHtml.open() != NoError)
        return result;
    const bool hadFile = QFileInfo(options.fileName).isFile();
    StagedFiles files;
    CategoryPieceReader pieces(store.catHtml);
    // The writer may hold references to the three objects above, so it is declared after them and
    // destroyed first.
    const std::unique_ptr<ExportWriter> writer = makeExportWriter(options, files, pieces);
    const bool written = writer->start() && readAll(store, options, *writer, progress, result) &&
                         writer->finish() && files.commitAll();
    if (!written) {
        files.discardAll();
        // discardAll() clears the files but not the failure text, which can still be read here.
        result.failure = files.failure();
        if (hadFile)
            result.failure += QLatin1String("\n\nThe previous file has been kept.");
        Prompter::current().show(result.failure, QStringLiteral("Export"), PromptIcon::Error);
        return result;
    }
    result.written = true;
    result.files = files.targets();
    return result;
}

} // namespace corvalle
