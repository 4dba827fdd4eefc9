// Reads a Lighthouse report: prints every category's score and the audits that cost points, and
// exits 1 unless accessibility, best practices and SEO score 100 (performance is printed only: it
// is a speed figure, and speed goals live in the benchmarks).
//
//   node lighthouse_scores.js REPORT.json
'use strict';

const report = require(require('path').resolve(process.argv[2]));
const required = ['accessibility', 'best-practices', 'seo'];
let failed = false;
for (const [id, category] of Object.entries(report.categories)) {
  const score = Math.round(category.score * 100);
  const costs = category.auditRefs
      .filter((ref) => ref.weight > 0 && report.audits[ref.id].score !== null && report.audits[ref.id].score < 1)
      .map((ref) => ref.id + (report.audits[ref.id].displayValue ? ' (' + report.audits[ref.id].displayValue + ')' : ''));
  console.log('lighthouse: ' + id + ' ' + score + (costs.length ? '; short of 100 on ' + costs.join(', ') : ''));
  if (required.includes(id) && score < 100) failed = true;
}
console.log('lighthouse ' + report.lighthouseVersion + ' ' + (failed ? 'FAILED' : 'passed'));
process.exit(failed ? 1 : 0);
