// The debug view: a tint pass over the resting and lost figures (their faces drawn again where
// the depth buffer has them, blended), then contacts, joint anchors, bounding boxes and centres
// as small boxes and lines, depth tested against the scene.
#include "render/debug_view.h"

#include "physics/newton_diagnostics.h"
#include "render/cube_mesh.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kLineWidth = 2.0f;
// Anchors closer than this are one point: the joint is closed.
constexpr float kOpenJointGap = 0.01f;

// A scale of -1 subtracts b, and a fraction goes only that part of the way along b.
TVector3 Plus(const TVector3& a, const TVector3& b, float scale = 1.0f) {
    return {a.x + scale * b.x, a.y + scale * b.y, a.z + scale * b.z};
}

// p moved towards the eye by the allowance (or up to the eye).
TVector3 TowardsEye(const TVector3& p, const TVector3& eye) {
    // The guard keeps a point that lies on the eye from dividing by zero.
    const TVector3 d{eye.x - p.x, eye.y - p.y, eye.z - p.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= 0.0f)
        return p;
    // Dividing by length turns a distance into a fraction of d. With the eye 4 away and an
    // allowance of a, the point moves a/4 of d; min caps the fraction at 1, so a close point stops
    // at the eye instead of passing behind it.
    return Plus(p, d, std::min(DebugMarkerDepthAllowance, length) / length);
}

void Vertex(const TVector3& p) {
    glVertex3f(p.x, p.y, p.z);
}

// A small upright box of edge size centred on p.
void Marker(const TVector3& p, float size) {
    // The cube reaches from -1 to 1 and DrawBoxAt halves the size it is given, so size is the full
    // edge length.
    TMatrix4 m;
    MatrixSetIdentity(m);
    MatrixSetTranslation(m, MakeVector4(p.x, p.y, p.z));
    DrawBoxAt(m, {size, size, size});
}

// Moving figures keep their plain look; of the others, Resting gets one tint and any remaining
// phase the lost tint. The depth function, depth writes and blending are put back at the end,
// because the marks drawn next rely on them.
void TintFigures(std::span<const std::unique_ptr<TRagDoll>> ragDolls) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL); // the same faces again: only where they are the nearest
    glDepthMask(GL_FALSE);
    for (const auto& ragDoll : ragDolls) {
        const TRagDollPhase phase = NewtonRagDollGetPhase(ragDoll->Handle);
        if (phase == TRagDollPhase::Moving)
            continue;
        // Four components are read here: the fourth is the alpha that sets how strongly the tint
        // covers the bone.
        glColor4fv(phase == TRagDollPhase::Resting ? DebugRestingTint : DebugLostTint);
        for (const auto& bone : ragDoll->Bones) {
            TMatrix4 matrix;
            // The matrix and size are those the bone's own Render uses. The depths therefore match
            // and pass GL_LEQUAL, provided that no physics step falls between the two draws.
            NewtonBodyGetMatrix(bone->Body, &matrix);
            DrawBoxAt(matrix, bone->Size);
        }
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}

// The normals go in one GL_LINES batch and the boxes follow in a second loop, since DrawBoxAt
// changes the matrix, which GL forbids between glBegin and glEnd.
void DrawContacts(std::span<const TContactReading> contacts, const TVector3& eye,
                  const float* pointColour, const float* normalColour) {
    glColor3fv(normalColour);
    glBegin(GL_LINES);
    for (const TContactReading& c : contacts) {
        // The normal is added to the shifted point, so the line starts at its marker and keeps its
        // direction and length.
        const TVector3 from = TowardsEye(c.Point, eye);
        Vertex(from);
        Vertex(Plus(from, c.Normal, DebugNormalLength));
    }
    glEnd();
    glColor3fv(pointColour);
    for (const TContactReading& c : contacts)
        Marker(TowardsEye(c.Point, eye), DebugContactSize);
}

// Resting contacts come from the memory, which reads them again only when a pose changes; the
// others are read from the world on every call.
void DrawContacts(const NewtonWorld* world, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                  const TVector3& eye, TDebugViewMemory& memory) {
    DrawContacts(memory.RestingContacts(world, ragDolls), eye, DebugRestingContactColour,
                 DebugRestingNormalColour);
    std::vector<TContactReading> contacts;
    NewtonWorldReadContacts(world, contacts);
    DrawContacts(contacts, eye, DebugContactColour, DebugNormalColour);
}

// A closed joint gets one box, at the parent's anchor. An open one gets a box at both anchors and
// a line between them: a gap of 0.03 is open, one of 0.005 is not. The lines are batched per
// figure, because the boxes cannot be drawn inside glBegin.
void DrawJointAnchors(std::span<const std::unique_ptr<TRagDoll>> ragDolls, const TVector3& eye) {
    glColor3fv(DebugAnchorColour);
    for (const auto& ragDoll : ragDolls) {
        const std::vector<TJointReading> joints = NewtonRagDollReadJoints(ragDoll->Handle);
        glBegin(GL_LINES);
        for (const TJointReading& j : joints)
            if (j.HasJoint && j.Gap > kOpenJointGap) {
                Vertex(TowardsEye(j.AnchorOnParent, eye));
                Vertex(TowardsEye(j.AnchorOnChild, eye));
            }
        glEnd();
        for (const TJointReading& j : joints)
            if (j.HasJoint) {
                Marker(TowardsEye(j.AnchorOnParent, eye), DebugAnchorSize);
                if (j.Gap > kOpenJointGap)
                    Marker(TowardsEye(j.AnchorOnChild, eye), DebugAnchorSize);
            }
    }
}

// The world-aligned box around each bone, as twelve edges.
void DrawBounds(std::span<const std::unique_ptr<TRagDoll>> ragDolls) {
    glColor3fv(DebugBoundsColour);
    glBegin(GL_LINES);
    for (const auto& ragDoll : ragDolls)
        for (const auto& bone : ragDoll->Bones) {
            TMatrix4 m;
            NewtonBodyGetMatrix(bone->Body, &m);
            const TVector3 half{bone->Size.x / 2, bone->Size.y / 2, bone->Size.z / 2};
            // Column-major: the local axes are the columns 0, 1, 2.
            TVector3 extent;
            for (int row = 0; row < 3; ++row) {
                // The half extent along a world axis is the sum of what each local axis
                // contributes to it. Absolute values are needed because a turned axis may point
                // the negative way and would cancel another. A box with halves 1 and 0.5, turned
                // 45 degrees about z, reaches 0.707 * 1 + 0.707 * 0.5 = 1.06 along x.
                const float e = std::abs(m[0 + row]) * half.x + std::abs(m[4 + row]) * half.y +
                                std::abs(m[8 + row]) * half.z;
                (row == 0 ? extent.x : row == 1 ? extent.y : extent.z) = e;
            }
            const TVector3 lo{m[12] - extent.x, m[13] - extent.y, m[14] - extent.z};
            const TVector3 hi{m[12] + extent.x, m[13] + extent.y, m[14] + extent.z};
            // Bit 0 of i picks the side in x, bit 1 in y and bit 2 in z: corner 5 is hi.x, lo.y,
            // hi.z.
            const auto corner = [&](int i) {
                return TVector3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
            };
            // An edge joins two corners that differ in one bit, and is drawn only from the one
            // where that bit is clear. Corner 0 starts three edges and corner 7 none, which gives
            // each of the twelve once.
            for (int i = 0; i < 8; ++i)
                for (const int axis : {1, 2, 4})
                    if ((i & axis) == 0) {
                        Vertex(corner(i));
                        Vertex(corner(i | axis));
                    }
        }
    glEnd();
}

// A three-armed cross at each bone's centre of mass (its body's origin).
void DrawCentres(std::span<const std::unique_ptr<TRagDoll>> ragDolls, const TVector3& eye) {
    glColor3fv(DebugCentreColour);
    glBegin(GL_LINES);
    for (const auto& ragDoll : ragDolls)
        for (const auto& bone : ragDoll->Bones) {
            TMatrix4 m;
            NewtonBodyGetMatrix(bone->Body, &m);
            // The centre is shifted before the arms are added, so the cross keeps its shape and
            // size.
            const TVector3 centre = TowardsEye({m[12], m[13], m[14]}, eye);
            const float h = DebugCentreSize / 2;
            for (const TVector3& arm : {TVector3{h, 0, 0}, TVector3{0, h, 0}, TVector3{0, 0, h}}) {
                Vertex(Plus(centre, arm, -1));
                Vertex(Plus(centre, arm));
            }
        }
    glEnd();
}

} // namespace

// The poses of all figures not moving are the key of this cache: while they stay equal, the stored
// contacts are returned without asking the world. The world itself is not compared, so a memory
// must stay with one world. The reference points at the member, whose content a later call may
// replace.
const std::vector<TContactReading>&
TDebugViewMemory::RestingContacts(const NewtonWorld* world,
                                  std::span<const std::unique_ptr<TRagDoll>> ragDolls) {
    std::vector<TMatrix4> poses;
    poses.reserve(poses_.size());
    for (const auto& ragDoll : ragDolls)
        if (NewtonRagDollGetPhase(ragDoll->Handle) != TRagDollPhase::Moving) {
            // The new element's address is used at once, before another emplace_back can move the
            // storage. The marker matrix after each figure keeps the grouping in the key: figures
            // of two and three bones differ from three and two.
            for (const auto& bone : ragDoll->Bones)
                NewtonBodyGetMatrix(bone->Body, &poses.emplace_back());
            poses.emplace_back().fill(-1.0f); // where one figure ends
        }
    // The comparison is exact, so the smallest change of a pose causes a new read. known_ forces
    // the first read even when no figure rests and both lists are empty.
    if (!known_ || poses != poses_) {
        NewtonWorldReadRestingContacts(world, contacts_);
        poses_ = std::move(poses);
        known_ = true;
        ++lookups_;
    }
    return contacts_;
}

const float* DebugLayerColour(TDebugLayer layer) {
    switch (layer) {
    case TDebugLayer::Contacts:
        return DebugContactColour;
    case TDebugLayer::Joints:
        return DebugAnchorColour;
    case TDebugLayer::Tint:
        return DebugRestingTint;
    case TDebugLayer::Bounds:
        return DebugBoundsColour;
    case TDebugLayer::Centres:
        return DebugCentreColour;
    }
    // Reached only by a value that matches none of the cases.
    return DebugContactColour;
}

// The modelview must still hold the camera, because body matrices are multiplied onto it, and eye
// must be in the same world space as the contact points. Lighting and texturing are left off.
void RenderDebugView(const NewtonWorld* world, std::span<const std::unique_ptr<TRagDoll>> ragDolls,
                     const TVector3& eye, const TDebugLayers& layers, TDebugViewMemory& memory) {
    // With lighting on, glColor would not set the marks' colours directly, and a bound texture
    // would modulate them.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (layers.Shows(TDebugLayer::Tint))
        TintFigures(ragDolls);

    glLineWidth(kLineWidth);
    if (layers.Shows(TDebugLayer::Bounds))
        DrawBounds(ragDolls);
    if (layers.Shows(TDebugLayer::Contacts))
        DrawContacts(world, ragDolls, eye, memory);
    if (layers.Shows(TDebugLayer::Joints))
        DrawJointAnchors(ragDolls, eye);
    if (layers.Shows(TDebugLayer::Centres))
        DrawCentres(ragDolls, eye);
    // Width and colour are current state in GL and would carry over into later draws, such as the
    // overlay's text.
    glLineWidth(1.0f);
    glColor3f(1, 1, 1);
}
