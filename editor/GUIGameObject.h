#ifndef CV_EDITOR_GUIGAMEOBJECT_H
#define CV_EDITOR_GUIGAMEOBJECT_H

// The editor side of every object on an editor map. Each object the editor's
// object factory makes (GUIObjectFactory.h) is of a class that derives from
// the model class of its kind and from TGUIGameObject; the rest of the
// editor reaches that part with a dynamic_cast from TGameObject. It adds:
//
// - drawing the object's sprite into a 16-bit RGB565 picture, whole or one
//   map cell at a time, at any zoom, with its shadow, animation frame and
//   owner's flag colour;
// - whether a point hits a visible pixel of the object;
// - the object's colour on the mini map, and whether it counts as owned;
// - whether it animates (so that the map window repaints it on ticks);
// - opening its property editor through TEditContext (double dispatch).
//
// Positions: x, y name the picture pixel on which the bottom-right pixel of
// the drawn area lands (for a whole draw the bottom-right pixel of the
// anchor cell, the object's bottom-right cell). Cells of the sprite are
// counted from the anchor: (0, 0) is the anchor, cellX grows to the left and
// cellY upwards. A hit test takes the offsets dx, dy of the point from the
// anchor's bottom-right pixel, counted leftwards and upwards, in pixels of
// the zoom.
//
// Animation: every drawing and hit test shows sprite frame
// (frame + the object's animation offset) modulo the frames of sequence 0
// of its sprite. A sprite with no frame there is neither drawn nor hit.

#include "GameObject.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "Colors.h"
#include "Tile.h"

#include <cstdint>

class TNonRandomHero;
class TRandomHero;
class TPrison;
class TTown;
class TEvent;
class TMonster;
class TFlaggableObject;
class TAbandonedMine;
class TGarrison;
class TSign;
class TGameArtifact;
class TSpellScroll;
class TGameResource;
class TBlackBox;
class TScholar;
class TSeersHut;
class THolyGrail;
class TShrine;

// A 16-bit RGB565 picture of our own and the rectangle of it that a drawing
// may change (right and bottom exclusive). A clip reaching past the picture
// is cut to it, so nothing outside the picture is ever touched.
struct TObjectDrawTarget {
    uint16_t *pixels;  // row 0
    int width, height; // in pixels
    int pitch;         // bytes from one row to the next
    int clipLeft, clipTop, clipRight, clipBottom;

    // The whole picture as the clip.
    TObjectDrawTarget(uint16_t *p, int w, int h, int pitchBytes)
        : pixels(p), width(w), height(h), pitch(pitchBytes), clipLeft(0), clipTop(0), clipRight(w), clipBottom(h)
    {
    }
    TObjectDrawTarget &setClip(int left, int top, int right, int bottom)
    {
        clipLeft = left;
        clipTop = top;
        clipRight = right;
        clipBottom = bottom;
        return *this;
    }
};

class TGUIGameObject : public virtual TGameObject {
public:
    // How a map object asks for its property editor: one operation per model
    // class, each given the object and its id on its level (never 0), and
    // answering whether the object was changed. The map view implements it.
    class TEditContext {
    public:
        virtual bool onEditProperties(TGameObject *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TNonRandomHero *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TRandomHero *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TPrison *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TTown *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TEvent *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TMonster *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TFlaggableObject *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TAbandonedMine *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TGarrison *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TSign *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TGameArtifact *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TSpellScroll *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TGameResource *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TBlackBox *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TScholar *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TSeersHut *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(THolyGrail *pObj, unsigned int objID) = 0;
        virtual bool onEditProperties(TShrine *pObj, unsigned int objID) = 0;
    };

    // Opens the object's editor through the context (not null); returns what
    // the context's operation returned.
    virtual bool edit(TEditContext *pEditContext, unsigned int objID);

    virtual void draw(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const;
    virtual void drawShadow(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const;
    virtual void drawCell(unsigned int frame, unsigned int cellX, unsigned int cellY, const TObjectDrawTarget &dest,
                          int x, int y, TZoom zoom) const;
    virtual void drawCellShadow(unsigned int frame, unsigned int cellX, unsigned int cellY,
                                const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const;
    virtual bool hitTest(unsigned int frame, int dx, int dy, TZoom zoom) const;
    // The colour (RGB555) of a cell of the given terrain (0..9) that this
    // object blocks, on the mini map.
    virtual TColor miniMapColor(TTerrainType terrain) const;
    virtual bool isAnimated() const;
    virtual bool isOwnable() const;

    // 0..255, drawn from rand() at creation and kept by copies.
    unsigned int getAnimOffset() const { return _m_animOffset; }

    ~TGUIGameObject() override;

protected:
    explicit TGUIGameObject(const TObjectType &objectType);
    TGUIGameObject(const TGUIGameObject &other);

private:
    TGUIGameObject &operator=(const TGUIGameObject &) = delete;

    uint8_t _m_animOffset;
};

// Hands the town pictures back to the resource manager (what happens at
// exit); the next drawing of a town loads them afresh. For whoever reopens
// the game's archives in one run, such as the tests.
void releaseTownSprites();

#endif
