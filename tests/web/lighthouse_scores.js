// Reads a Lighthouse report and prints every category's score with the audits that cost points.
// The scores are figures to follow, not a pass mark: a score below 100 fails nothing (Lighthouse's
// performance score in particular moves with the machine's load).
//
//   node lighthouse_scores.js REPORT.json
'use strict';

const report = require(require('path').resolve(process.argv[2]));
for (const [id, category] of Object.entries(report.categories)) {
  const score = Math.round(category.score * 100);
  const costs = category.auditRefs
      .filter((ref) => ref.weight > 0 && report.audits[ref.id].score !== null && report.audits[ref.id].score < 1)
      .map((ref) => ref.id + (report.audits[ref.id].displayValue ? ' (' + report.audits[ref.id].displayValue + ')' : ''));
  console.log('lighthouse: ' + id + ' ' + score + (costs.length ? '; short of 100 on ' + costs.join(', ') : ''));
}
console.log('lighthouse ' + report.lighthouseVersion + ', ' + report.configSettings.formFactor + ' form factor');
