// The debug view: a tint pass over the resting and lost figures (their faces drawn again where
// the depth buffer has them, blended), then contacts and joint anchors as points and lines with
// the depth test off, so that nothing hides them.
#include "render/debug_view.h"

#include "physics/newton_diagnostics.h"
#include "render/cube_mesh.h"

#include <GL/gl.h>
#include <vector>

namespace {

constexpr float kPointSize = 5.0f;
constexpr float kLineWidth = 2.0f;
// Anchors closer than this are one point: the joint is closed.
constexpr float kOpenJointGap = 0.01f;

void TintFigures(std::span<const std::unique_ptr<TRagDoll>> ragDolls) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL); // the same faces again: only where they are the nearest
    glDepthMask(GL_FALSE);
    for (const auto& ragDoll : ragDolls) {
        const TRagDollPhase phase = NewtonRagDollGetPhase(ragDoll->Handle);
        if (phase == TRagDollPhase::Moving)
            continue;
        glColor4fv(phase == TRagDollPhase::Resting ? DebugRestingTint : DebugLostTint);
        for (const auto& bone : ragDoll->Bones) {
            TMatrix4 matrix;
            NewtonBodyGetMatrix(bone->Body, &matrix);
            DrawBoxAt(matrix, bone->Size);
        }
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}

void Vertex(const TVector3& p) {
    glVertex3f(p.x, p.y, p.z);
}

void DrawContacts(const NewtonWorld* world) {
    std::vector<TContactReading> contacts;
    NewtonWorldReadContacts(world, contacts);
    glColor3fv(DebugNormalColour);
    glBegin(GL_LINES);
    for (const TContactReading& c : contacts) {
        Vertex(c.Point);
        Vertex({c.Point.x + DebugNormalLength * c.Normal.x,
                c.Point.y + DebugNormalLength * c.Normal.y,
                c.Point.z + DebugNormalLength * c.Normal.z});
    }
    glEnd();
    glColor3fv(DebugContactColour);
    glBegin(GL_POINTS);
    for (const TContactReading& c : contacts)
        Vertex(c.Point);
    glEnd();
}

void DrawJointAnchors(std::span<const std::unique_ptr<TRagDoll>> ragDolls) {
    glColor3fv(DebugAnchorColour);
    for (const auto& ragDoll : ragDolls) {
        const std::vector<TJointReading> joints = NewtonRagDollReadJoints(ragDoll->Handle);
        glBegin(GL_LINES);
        for (const TJointReading& j : joints)
            if (j.HasJoint && j.Gap > kOpenJointGap) {
                Vertex(j.AnchorOnParent);
                Vertex(j.AnchorOnChild);
            }
        glEnd();
        glBegin(GL_POINTS);
        for (const TJointReading& j : joints)
            if (j.HasJoint) {
                Vertex(j.AnchorOnParent);
                if (j.Gap > kOpenJointGap)
                    Vertex(j.AnchorOnChild);
            }
        glEnd();
    }
}

} // namespace

void RenderDebugView(const NewtonWorld* world,
                     std::span<const std::unique_ptr<TRagDoll>> ragDolls) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    TintFigures(ragDolls);

    glDisable(GL_DEPTH_TEST);
    glPointSize(kPointSize);
    glLineWidth(kLineWidth);
    DrawContacts(world);
    DrawJointAnchors(ragDolls);
    glPointSize(1.0f);
    glLineWidth(1.0f);
    glColor3f(1, 1, 1);
    glEnable(GL_DEPTH_TEST);
}
