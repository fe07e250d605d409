/*
 * Lets code that prints run without a real printer, by giving a QPrinter two engines of its own.
 * Text painted on `printer` ends in `paint.texts`, and page breaks raise `print.pages`. The
 * engines are declared before the printer, so they are built first and outlive it.
 */
#pragma once

#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

// A printer that keeps the texts painted on it and counts its pages.
struct RecordingPrinter {
    struct Paint : QPaintEngine {
        QStringList texts;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return User; }
    } paint;
    struct Print : QPrintEngine {
        // The first page is there without a newPage call.
        int pages = 1;
        void setProperty(PrintEnginePropertyKey, const QVariant&) override {}
        QVariant property(PrintEnginePropertyKey) const override { return {}; }
        // The count is never zero here, so this reports success.
        bool newPage() override { return ++pages; }
        bool abort() override { return false; }
        int metric(QPaintDevice::PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case QPaintDevice::PdmWidth:
                return 800;
            case QPaintDevice::PdmHeight:
                return 1100;
            case QPaintDevice::PdmWidthMM:
                return 210;
            case QPaintDevice::PdmHeightMM:
                return 297;
            case QPaintDevice::PdmDepth:
                return 32;
            case QPaintDevice::PdmDevicePixelRatioScaled:
                // This metric is the ratio times Qt's fixed scale, so the bare scale means a ratio
                // of 1, as below.
                return int(QPaintDevice::devicePixelRatioFScale());
            case QPaintDevice::PdmNumColors:
                return INT_MAX;
            case QPaintDevice::PdmDevicePixelRatio:
                return 1;
            default:
                // 800 dots at 96 an inch are about 212 mm, close to the 210 given above.
                return 96; // the resolutions
            }
        }
        QPrinter::PrinterState printerState() const override { return QPrinter::Active; }
    } print;
    struct Printer : QPrinter {
        Printer(QPrintEngine* print, QPaintEngine* paint) { setEngines(print, paint); }
    } printer{&print, &paint};
};
