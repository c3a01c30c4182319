// Room engine/raster: drawing. The raster library here, its blitters, spans, colour tables, fonts and text.
//
// The raster library: the program's only drawing path. It owns a 16-bit back buffer the size of the desktop,
// the texture tables, the 20 fonts of the current language and a depth-sorted queue of primitives that the
// frame's code submits and EndFrame draws back to front; a frame queued as the last one was is not drawn again, and
// one that differs from it in a few records is drawn again only where those lie, old and new. Present hands the
// frame to the platform's window, or only what changed since the last one.
#pragma once

#include "engine/raster/ClearPlan.h"
#include "engine/raster/KeptTriangles.h"
#include "engine/raster/RasterTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class RasterFont;
class SpanRasterizer;

class Raster {
public:
    Raster();
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // ---- Device and frame ------------------------------------------------------------------------------------

    // 1 on success or when already initialised, 0 when no display device or desktop mode is available. The back
    // buffer takes the desktop's size and 16-bit format (5-6-5 or 5-5-5 from its masks), whatever the window's
    // width and height; the design size and the reserved argument are not used.
    int Init(int width, int height, float designWidth, float designHeight, std::u16string_view title,
             float depthRange, int reserved, bool noPixelAccess);
    // Releases the back buffer and the fonts; frames draw nothing afterwards until the next Init.
    int Shutdown();
    bool IsInitialised() const { return m_Initialised; }

    void BeginFrame();
    int EndFrame();
    // Hands the client-sized part of the back buffer to the window while active and invalidated. When asked, or
    // when clearAfterPresent is set, the client is cleared before the next frame draws: not at all when that
    // frame's back-most primitive is opaque and covers the client, else only the cells of the client that none of
    // its opaque primitives paints whole.
    void Present(bool clear);

    void SetActive(bool active);
    bool IsActive() const { return m_Active; }
    void Invalidate() { m_Invalidated = true; }
    bool IsInvalidated() const { return m_Invalidated; }
    void SetClearAfterPresent(bool clear) { m_ClearAfterPresent = clear; }
    void SetDepth(int depth) { m_TextDepth = depth; }
    int GetTextDepth() const { return m_TextDepth; }

    // ---- Submitters (queued at a depth; drawn by EndFrame) ------------------------------------------------------

    bool DrawTexture(int index, float x0, float y0, float x1, float y1, float z, std::uint32_t flags,
                     const RasterRect* source = nullptr);
    bool DrawTextureEx(int index, float x0, float y0, float x1, float y1, float z, std::uint32_t flags,
                       const RasterRect* source = nullptr);
    bool DrawTextureTiled(int index, float x0, float y0, float x1, float y1, float z, std::uint32_t flags);
    bool FillRect(float x0, float y0, float x1, float y1, float z, std::uint16_t colour);
    // Text at the text depth; colour is 0x00BBGGRR; a right edge of -1 draws one unclipped line at left, top.
    bool DrawText(std::u16string_view text, const RasterRect& rect, int alignment, int font, std::uint32_t colour,
                  bool allowOverhang);
    bool DrawText(const char16_t* text, const RasterRect& rect, int alignment, int font, std::uint32_t colour,
                  bool allowOverhang);
    bool DrawTextAt(std::u16string_view text, int x, int y, int font, std::uint32_t colour);
    int DrawTriangle(const TriangleVertices& vertices);
    // Flat triangles of one colour at one depth, each drawn as DrawTriangle draws it with that depth and colour
    // at every vertex, in order; xy holds x0, y0, x1, y1, x2, y2 of each. They are queued as one record, which
    // costs the frame less than one record each. Returns how many were queued.
    int DrawFlatTriangles(std::span<const float> xy, float z, float red, float green, float blue);

    // ---- Immediate drawing -----------------------------------------------------------------------------------

    // Draws text at once in black; with outRect it only measures and gives the rectangle the text takes.
    bool DrawTextNow(std::u16string_view text, const RasterRect& rect, RasterRect* outRect, int alignment, int font);
    void ClearBackBuffer(std::uint16_t colour);
    void FillRectNow(int x0, int y0, int x1, int y1, std::uint16_t colour);
    void DrawTextureNow(int index, int x0, int y0, int x1, int y1, std::uint32_t flags, const RasterRect* source);

    // Whether frames take the shortcuts that draw the same pixels for less (kept stretches, tiles laid row by
    // row, the quicker walk of flat triangles, the parts of large records that opaque ones in front of them
    // paints left out); on by default. Tests turn them off to check that frames come out the same.
    static void UseShortcuts(bool use);

    // ---- Queries and states ----------------------------------------------------------------------------------

    void GetSurfaceSize(int& width, int& height) const;
    void GetScreenRect(RasterRect& rect) const;
    int SetRenderState(int state, int value);
    bool IsBlending() const { return m_Blend; }
    bool IsColorKeyed() const { return m_ColorKey; }
    bool HasFilteredStretch() const { return false; }
    const char16_t* GetErrorText() const { return nullptr; }
    bool IsReady() const { return true; }
    bool HandleActivate(int) const { return true; }
    bool Is565() const { return m_Is565; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    std::uint64_t GetPrimitivesDrawn() const { return m_PrimitivesDrawn; }
    // Frames that differed from the one before in a few records and were drawn again only where those lie.
    std::uint64_t GetFramesDrawnInPart() const { return m_FramesDrawnInPart; }
    int GetQueuedCount() const { return m_QueuedCount; }
    // The last frame's records in the order EndFrame drew them (back to front), until the next BeginFrame; texts
    // are offsets into GetQueuedText. Benchmarks read them to replay a frame's primitives.
    std::vector<DrawPrimitive> GetFramePrimitives() const;
    // A hash of what the frame queued, as GetFramePrimitives and GetQueuedText give it (texts by their content),
    // worked out when EndFrame linked it; that of an empty frame until then.
    std::uint64_t GetQueuedFrameHash() const { return m_FrameHash; }
    std::u16string_view GetQueuedText() const { return m_TextStore; }
    // The back buffer (tests and benchmarks read it); pixels is null without one.
    PixelTarget BackBuffer();

    // ---- Surfaces ----------------------------------------------------------------------------------------------

    using DeviceLostCallback = void (*)();
    using TextureLostCallback = void (*)(int index);
    void SetDeviceLostCallback(DeviceLostCallback callback) { m_OnDeviceLost = callback; }
    void SetTextureLostCallback(TextureLostCallback callback) { m_OnTextureLost = callback; }
    // Restores the back buffer and every texture surface, then calls the device-lost callback.
    void RestoreSurfaces();
    void RestoreTexture(int index);
    // Rebuilds the surfaces when the desktop's mode changed; true when it did.
    bool HandleDesktopChange();
    bool DesktopChanged() const { return m_DesktopChanged; }

    // ---- Textures ----------------------------------------------------------------------------------------------

    // pixels: 1-5-5-5 words (kind 3: 4-4-4-4 with alpha on top); the raster keeps the pointer, not the pixels.
    int CreateTexture(int width, int height, const std::uint16_t* pixels, int bitsPerPixel, int kind);
    int ReloadTexture(int index, const std::uint16_t* pixels);
    void ReleaseTexture(int index);
    void ReleaseTexturesFrom(int first);
    int CreateTextureFromBitmap(int width, int height, const RasterBitmap* bitmap, int bitsPerPixel, bool rotated,
                                bool second);
    bool BitmapToTexture(int index, const RasterBitmap* bitmap, bool rotated, bool second);
    void FillTexture(int secondIndex, std::uint16_t colour);
    bool BlitTexture(int secondIndex, const RasterRect& destRect, int sourceIndex, bool keyed, bool fromSecond);
    bool DrawTextOnTexture(std::u16string_view text, int secondIndex, const RasterRect& rect, int font,
                           std::uint32_t colour, int alignment);
    bool SaveTextureBitmap(int index, std::u16string_view path);
    bool SaveSecondTextureBitmap(int index, std::u16string_view path);
    void ReleaseSecondTextures();
    bool GetTextureSize(int index, int& width, int& height) const;
    int GetTextureWidth(int index) const;
    int GetTextureHeight(int index) const;
    int GetTextureCount() const { return m_TexIndex; }
    int GetSecondTextureCount() const { return m_SecondTexIndex; }
    const TextureEntry& GetTextureEntry(int index) const { return m_TexInfo[index]; }
    const TextureEntry& GetSecondTextureEntry(int index) const { return m_SecondTexInfo[index]; }

    // Converts 1-5-5-5 (kinds 0-2) or 4-4-4-4 (kind 3) pixels to the back buffer's format; other kinds give
    // zeros. Null when width x height is not positive.
    std::unique_ptr<std::uint16_t[]> ConvertPixels(const std::uint16_t* pixels, int width, int height,
                                                  int kind) const;
    // A pixel of the back buffer's format from 0-255 components.
    std::uint16_t MakeColor(int r, int g, int b, int a) const;

    // ---- Text and fonts ------------------------------------------------------------------------------------------

    void SetFontLanguage(int languageId, int charset, bool newerSystem, bool systemXP);
    bool MeasureText(std::u16string_view text, int font, int& width, int& height, int& ascent) const;
    int GetFontHeight(int font) const;
    // Font number n as drawn: numbers outside 0-19 take font 2; null before the fonts exist.
    const RasterFont* GetFont(int font) const;

private:
    struct SavedFontLanguage {
        int languageId = 1;
        int charset = 0;
        bool newerSystem = true;
        bool systemXP = true;
    };

    // A new record of the queue at depth z, its fields at their defaults for the caller to fill; null when the
    // queue is full or the depth is not one.
    DrawPrimitive* QueuePrimitive(float z);
    // clip: only the pixels within it are drawn.
    void DrawQueuedTexture(const DrawPrimitive& record, const RasterRect* clip = nullptr);
    void DrawQueuedTriangle(const DrawPrimitive& record);
    // A record of batched flat triangles; one that the frames before drew too is drawn from its kept spans.
    void DrawQueuedBatch(const DrawPrimitive& record);
    // A triangle record's flags under the blend and colour-key states.
    std::uint32_t TriangleFlags() const;
    // A flat triangle's colour from its vertices' mean components, as the back buffer stores it.
    std::int32_t FlatColour(float red, float green, float blue) const;
    // Triangle n of a batch, as DrawTriangle would have queued it on its own.
    DrawPrimitive BatchTriangle(const DrawPrimitive& batch, int n) const;
    // target's top-left pixel is originX, originY of the back buffer.
    void DrawTextPrimitive(std::u16string_view text, const DrawPrimitive& record, RasterRect* outRect,
                           const PixelTarget& target, RasterRect* written = nullptr, int originX = 0,
                           int originY = 0) const;
    // Clears the client if a clear is pending, unless backMost (null: any write) paints all of it.
    void ResolvePendingClear(const DrawPrimitive* backMost);
    bool PaintsClient(const DrawPrimitive& record, int clientWidth, int clientHeight) const;
    bool BlitToTarget(const TextureEntry& entry, PixelTarget target, int x0, int y0, int x1, int y1,
                      bool stretch, bool keyed, const RasterRect* source);
    // Every change to a texture's pixels ends here, so its opaque runs and its stretched copies always match them.
    static void PixelsChanged(TextureEntry& entry);
    // A fill drawn at once, for the frame's queued fills: it paints what the pending clear's plan counts it for.
    void FillNow(int x0, int y0, int x1, int y1, std::uint16_t colour);
    // What a queued triangle may have written, for the pending clear's plan.
    void MarkTriangleWritten(const DrawPrimitive& record);
    // That rectangle; false when a coordinate is not finite and the triangle may have written anywhere.
    static bool TriangleMark(const DrawPrimitive& record, RasterRect& mark);
    // Entries emptied: what the pending clear's plan assumed of them no longer holds.
    static void TexturesReleased();
    // Changes to any texture's pixels, size or presence so far, in every raster.
    static std::uint64_t TextureChangeCount();
    // A stretch that the frame before drew too is drawn as a copy of its stretched pixels (keyed: along their
    // opaque runs), kept while frames go on drawing it; true when drawn that way.
    bool DrawCachedStretch(int index, int x0, int y0, int x1, int y1, const RasterRect* source, bool keyed,
                           const RasterRect* clip = nullptr);
    // The frame just linked, in drawing order: its records, their keys (fields, texts and triangles by content,
    // and the generation of the texture drawn) and the frame's hash.
    void ListFrameRecords(int tail);
    void ResetFrameHash();
    std::uint64_t RecordHash(const DrawPrimitive& record) const;
    std::uint64_t RecordGeneration(const DrawPrimitive& record) const;
    // Whether record n of the frame just linked draws what record k of the kept frame drew.
    bool SameAsKeptRecord(int n, std::size_t k) const;
    // The rectangle of the back buffer holding every pixel the record may write.
    RasterRect RecordBounds(const DrawPrimitive& record) const;
    // A frame that queues what the kept frame drew but for a few records, onto the same client with the same
    // fonts, is drawn again only where those records lie, old and new; true when it was (or needed no drawing).
    bool DrawChangedRegions(int clientWidth, int clientHeight);
    // Draws the frame's records that reach rect, clipped to it, after clearing it unless one of them paints it whole.
    void DrawRegion(const RasterRect& rect, const std::vector<RasterRect>& bounds);
    void DrawRecordClipped(const DrawPrimitive& record, const RasterRect& clip);
    // The part clip of the back buffer as a target of its own, its top-left pixel at clip's corner.
    PixelTarget ClippedTarget(const RasterRect& clip);
    // The rectangle the record paints whole whatever lay under it; empty when it has none.
    RasterRect OpaqueCover(const DrawPrimitive& record) const;
    // The frame just linked's large opaque records: what a record behind one writes where it paints never shows.
    void ListOccluders();
    // Draws a texture record copied whole at its size into its bounds (RecordBounds), when it is one that is never
    // cut around an occluder; false when it is not one.
    bool DrawPlainCopy(const DrawPrimitive& record, const RasterRect& bounds);
    // Draws the texture record at position n of the frame, leaving out the part of its bounds that the largest
    // opaque record in front of it paints whole.
    void DrawTextureUnderOccluders(const DrawPrimitive& record, int n, const RasterRect& bounds);
    // That for a record of unkeyed tiles at their size: the parts each occluder in front of it paints whole are
    // left out.
    void DrawTilesUnderOccluders(const DrawPrimitive& record, int n, const RasterRect& bounds);
    // Keeps the frame just drawn for the next frame to compare against, with each record's bounds.
    void KeepFrame(int clientWidth, int clientHeight, std::uint64_t drawnCount, std::vector<RasterRect>& bounds);
    // Something wrote the back buffer outside a queued frame: it no longer holds the kept frame's pixels, and the
    // next present shows all of it.
    void ForgetKeptFrame()
    {
        m_Kept.valid = false;
        m_DamageAll = true;
    }
    // A rectangle of the client drawn again since the last present.
    void AddDamage(const RasterRect& rect);
    // The area a tiled record's rows fill (TileTexels): an opaque, unstretched one at whole coordinates; false when
    // it is not one.
    bool TileRowsArea(const TextureEntry& entry, const DrawPrimitive& record, RasterRect& area) const;
    // Draws such a record row by row, within clip when given; false when it is not one.
    bool DrawTileRows(const TextureEntry& entry, const DrawPrimitive& record, const RasterRect* clip = nullptr);
    void DropUnusedStretches();
    void CheckSurfacesLost();
    void MarkAllSurfacesLost();
    bool CreateBackBuffer();
    // The back buffer as the raster's own drawing writes it, each write followed by the pending clear's plan.
    PixelTarget DrawTarget();
    void CopyPixelsToSurface(RasterSurface& surface, const std::uint16_t* pixels) const;
    void CopyBitmapToSurface(RasterSurface& surface, const RasterBitmap& bitmap, bool rotated) const;
    bool SaveSurfaceBitmap(const RasterSurface* surface, std::u16string_view path) const;
    void CreateFonts();
    void DeleteFonts();
    PixelTarget SurfaceTarget(RasterSurface& surface) const;

    // Device.
    int m_Width = 0;
    int m_Height = 0;
    int m_BitsPerPixel = 0;
    int m_RefreshRate = 0;
    std::uint64_t m_PrimitivesDrawn = 0;
    std::uint64_t m_FramesDrawnInPart = 0;
    int m_TextDepth = TEXT_DEPTH_DEFAULT;
    bool m_Active = false;
    bool m_DesktopChanged = false;
    bool m_ClearAfterPresent = false;
    bool m_ClearPending = false;
    bool m_FrameDrawn = false;
    bool m_Invalidated = false;
    bool m_Is565 = true;
    bool m_Initialised = false;
    bool m_NoPixelAccess = false;
    bool m_Blend = false;
    bool m_ColorKey = false;
    DeviceLostCallback m_OnDeviceLost = nullptr;
    TextureLostCallback m_OnTextureLost = nullptr;
    std::u16string m_Title;
    float m_DepthRange = 20000.0f;
    float m_DepthScale = DEPTH_BUCKETS / 20000.0f;
    std::unique_ptr<RasterSurface> m_BackBuffer;
    std::uint64_t m_SurfaceLossSeen = 0;
    // What the pending clear clears, kept while frames paint the same opaque rectangles.
    ClearPlan m_ClearPlan;
    // A sum over the frame's records of what decides the rectangles they paint, for the frame the plan was last
    // checked against: a frame queued like it uses the plan without working the rectangles out again.
    std::uint64_t m_PlanKey = 0;
    std::uint64_t m_PlanTextures = 0;  // the texture changes counted when the plan was last checked
    int m_PlanWidth = -1;              // and the client it cleared; -1: none to trust
    int m_PlanHeight = -1;

    // Queue.
    std::unique_ptr<DrawPrimitive[]> m_Pool;
    std::unique_ptr<std::int32_t[]> m_BucketFirst;
    std::unique_ptr<std::int32_t[]> m_BucketLast;
    int m_QueuedCount = 0;
    // One bit per bucket holding records: the frame walks and clears only those.
    std::array<std::uint64_t, DEPTH_BUCKETS / 64> m_BucketsUsed{};
    std::u16string m_TextStore;
    // The vertices of the frame's batched triangles, six coordinates each.
    std::vector<float> m_TriangleStore;

    // Textures.
    std::unique_ptr<TextureEntry[]> m_TexInfo;
    int m_TexIndex = 0;
    std::unique_ptr<TextureEntry[]> m_SecondTexInfo;
    int m_SecondTexIndex = 0;

    // Stretches kept as pixels of their destination's size, keyed by texture, its pixels' generation, the
    // source rectangle and the size; pixels stay empty until a second frame draws the same stretch.
    struct StretchKey {
        int texture = -1;
        std::uint64_t generation = 0;
        RasterRect source{0, 0, -1, -1};
        int width = 0;
        int height = 0;
        bool operator==(const StretchKey& o) const
        {
            return texture == o.texture && generation == o.generation && width == o.width && height == o.height &&
                   source.left == o.source.left && source.top == o.source.top && source.right == o.source.right &&
                   source.bottom == o.source.bottom;
        }
    };
    struct StretchKeyHash {
        std::size_t operator()(const StretchKey& k) const;
    };
    struct StretchCopy {
        bool used = false;
        // Each run of equal rows of the stretch once (an enlarged texture repeats its rows), and for each row of
        // the stretch the kept row it shows; the opaque runs of the kept rows once a keyed draw needs them.
        std::vector<std::uint16_t> pixels;
        std::vector<int> rows;
        KeyRuns runs;
        bool runsBuilt = false;
    };
    std::unordered_map<StretchKey, StretchCopy, StretchKeyHash> m_StretchCopies;
    KeptTriangles m_KeptTriangles;
    std::vector<FlatSpan> m_GatheredSpans;

    // The frame just linked, in drawing order.
    std::vector<int> m_FrameOrder;
    std::vector<std::uint64_t> m_FrameKeys;
    std::vector<std::uint64_t> m_FrameGenerations;
    std::uint64_t m_FrameHash = 0;
    std::vector<RasterRect> m_FrameBounds;
    std::vector<int> m_MatchOf;
    struct Occluder {
        int position = 0;  // in drawing order
        RasterRect cover;
    };
    std::vector<Occluder> m_Occluders;

    // The last frame drawn after a clear, while the back buffer still holds exactly its pixels: a frame that
    // queues the same again would draw them again, so it is not drawn (the pending clear is dropped with it); one
    // that differs in a few records is drawn again where they lie.
    struct KeptFrame {
        bool valid = false;
        std::vector<DrawPrimitive> records;  // in drawing order, links left out
        std::vector<std::uint64_t> keys;
        std::vector<std::uint64_t> generations;
        std::vector<RasterRect> bounds;  // of the back buffer
        std::u16string text;
        std::vector<float> triangles;
        std::uint64_t fontGeneration = 0;
        int clientWidth = 0;
        int clientHeight = 0;
        std::uint64_t drawnCount = 0;  // what the frame added to m_PrimitivesDrawn
    };
    KeptFrame m_Kept;
    // What the back buffer changed in since the last present: all of it, or these rectangles.
    bool m_DamageAll = true;
    std::vector<RasterRect> m_Damage;
    std::uint64_t m_FontGeneration = 0;
    std::size_t m_KeptPixels = 0;  // of all kept stretches, held under a budget

    // Fonts: the owned faces and the 20 numbers that share them (0 is 4, 2 is 11, 17-19 may be 14-16).
    SavedFontLanguage m_FontLanguage;
    std::vector<std::unique_ptr<RasterFont>> m_OwnedFonts;
    std::array<const RasterFont*, RASTER_FONT_COUNT> m_Fonts{};

    std::unique_ptr<SpanRasterizer> m_Spans;
};

// The library's one object; it lives for the whole run.
Raster* GetRaster();
// Start-up binds the library (returns 1); exit unbinds it. The object itself stays until the program ends.
int BindRaster();
void UnbindRaster();

// DrawFrameRect: one filled rectangle, or a frame of four of the given thickness.
void DrawFrameRect(float x0, float y0, float x1, float y1, float z, std::uint16_t colour, bool filled,
                   float thickness);
